// The video codec libraries, opened when a video is first read or written instead of linked:
// linked, their hundred-odd dependencies stand in the program's global symbol scope, ahead of
// every symbol the GL driver looks up while the window opens, and the first menu frame comes
// about 45 ms later.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Each call the video code makes, with the library that holds it.
#define DEEPFIELD_VIDEO_CALLS(X)                 \
    X(avutil, av_log_set_level)                  \
    X(avutil, av_frame_alloc)                    \
    X(avutil, av_frame_free)                     \
    X(avutil, av_frame_get_buffer)               \
    X(avutil, av_frame_make_writable)            \
    X(avcodec, av_packet_alloc)                  \
    X(avcodec, av_packet_free)                   \
    X(avcodec, av_packet_unref)                  \
    X(avcodec, av_packet_rescale_ts)             \
    X(avcodec, avcodec_alloc_context3)           \
    X(avcodec, avcodec_free_context)             \
    X(avcodec, avcodec_open2)                    \
    X(avcodec, avcodec_find_encoder)             \
    X(avcodec, avcodec_parameters_to_context)    \
    X(avcodec, avcodec_parameters_from_context)  \
    X(avcodec, avcodec_send_packet)              \
    X(avcodec, avcodec_receive_frame)            \
    X(avcodec, avcodec_send_frame)               \
    X(avcodec, avcodec_receive_packet)           \
    X(avformat, avformat_open_input)             \
    X(avformat, avformat_find_stream_info)       \
    X(avformat, avformat_close_input)            \
    X(avformat, av_find_best_stream)             \
    X(avformat, av_read_frame)                   \
    X(avformat, avformat_alloc_output_context2)  \
    X(avformat, avformat_new_stream)             \
    X(avformat, avformat_free_context)           \
    X(avformat, avformat_write_header)           \
    X(avformat, av_interleaved_write_frame)      \
    X(avformat, av_write_trailer)                \
    X(avformat, avio_open)                       \
    X(avformat, avio_closep)                     \
    X(swscale, sws_getContext)                   \
    X(swscale, sws_scale)                        \
    X(swscale, sws_freeContext)

struct VideoLibrary {
#define DEEPFIELD_VIDEO_CALL_MEMBER(library, name) decltype(&::name) name;
    DEEPFIELD_VIDEO_CALLS(DEEPFIELD_VIDEO_CALL_MEMBER)
#undef DEEPFIELD_VIDEO_CALL_MEMBER
};

// The calls, opened on the first use; null, after a line on standard error, when a library or a
// call is missing.
const VideoLibrary* video_library();

}  // namespace platform
