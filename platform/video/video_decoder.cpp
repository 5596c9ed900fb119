/*
 * Decodes a video file through the FFmpeg functions reached by a VideoLibrary and scales its
 * pictures to RGBA. Opening builds a State that owns the library objects and drops it when a step
 * fails, so later calls need only test state_. Each read then pulls one decoded picture, fits the
 * scaler to it and converts it into a single reused buffer, which overwrites the pixels of the
 * frame before.
 */
#include "platform/video/video_decoder.h"

#include <vector>

#include "platform/video/video_library.h"

namespace platform {

struct VideoDecoder::State {
    explicit State(const VideoLibrary& library) : av(library) {}

    const VideoLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    // The source the scaler was made for: a stream may change its picture mid-way.
    int scaled_width = 0;
    int scaled_height = 0;
    int scaled_format = -1;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    int stream = -1;
    int out_width = 0;
    int out_height = 0;
    bool draining = false;
    std::vector<uint8_t> rgba;

    // Also runs when open gives up half way, so some pointers may still be null, which these
    // library functions accept.
    ~State()
    {
        av.sws_freeContext(scaler);
        av.av_frame_free(&decoded);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
    }

    // Feeds packets of the video stream until the decoder gives a frame; false at the end.
    bool receive()
    {
        for (;;) {
            const int got = av.avcodec_receive_frame(codec, decoded);
            if (got == 0)
                return true;
            // EAGAIN means the decoder needs more input before it can give a picture; other codes
            // are the end or an error. While draining there is no input left to feed, so EAGAIN
            // ends the stream too.
            if (got != AVERROR(EAGAIN) || draining)
                return false;
            if (av.av_read_frame(format, packet) < 0) {
                draining = true;
                // A null packet marks the end of input and makes the decoder hand out the pictures
                // it still holds back; without it the last frames could be lost.
                av.avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                av.avcodec_send_packet(codec, packet);
            // Packets of other streams, such as sound, are dropped here. The packet's data must be
            // released before the next read fills it again.
            av.av_packet_unref(packet);
        }
    }

    bool update_scaler()
    {
        // Building a scaler is costly, so it is kept while the size and pixel format stay the
        // same. After a failed build scaler is null, and the next call tries again.
        if (scaler != nullptr && decoded->width == scaled_width && decoded->height == scaled_height &&
            decoded->format == scaled_format)
            return true;
        av.sws_freeContext(scaler);
        scaled_width = decoded->width;
        scaled_height = decoded->height;
        scaled_format = decoded->format;
        scaler = av.sws_getContext(scaled_width, scaled_height, static_cast<AVPixelFormat>(scaled_format), out_width,
            out_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        return scaler != nullptr;
    }

    double frame_time() const
    {
        const int64_t stamp = decoded->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE)
            return 0.0;
        const AVStream* const video = format->streams[stream];
        // Stamps are taken relative to the stream's own start: with a start of 900, a stamp of
        // 4500 and a time base of 1/90000, the frame is due at 3600 / 90000 = 0.04 s.
        const int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        return static_cast<double>(stamp - start) * av_q2d(video->time_base);
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

VideoOpen VideoDecoder::open(const char* path, int out_width, int out_height)
{
    const VideoLibrary* const library = video_library();
    if (library == nullptr)
        return VideoOpen::no_decoder;
    const VideoLibrary& av = *library;
    // The library's own notes about the files it reads would go to standard error.
    av.av_log_set_level(AV_LOG_ERROR);
    state_ = std::make_unique<State>(av);
    State& s = *state_;
    if (av.avformat_open_input(&s.format, path, nullptr, nullptr) != 0 ||
        av.avformat_find_stream_info(s.format, nullptr) < 0) {
        state_.reset();
        return VideoOpen::unreadable;
    }
    const AVCodec* decoder = nullptr;
    // With no particular stream asked for, the library picks the one it rates best and also gives
    // its decoder.
    s.stream = av.av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream == AVERROR_STREAM_NOT_FOUND) {
        state_.reset();
        return VideoOpen::no_video;
    }
    s.codec = decoder != nullptr ? av.avcodec_alloc_context3(decoder) : nullptr;
    // A negative stream at this point means that video was found but no decoder for it.
    if (s.stream < 0 || s.codec == nullptr ||
        av.avcodec_parameters_to_context(s.codec, s.format->streams[s.stream]->codecpar) < 0 ||
        av.avcodec_open2(s.codec, decoder, nullptr) < 0 || s.codec->width <= 0 || s.codec->height <= 0) {
        state_.reset();
        return VideoOpen::no_decoder;
    }
    s.packet = av.av_packet_alloc();
    s.decoded = av.av_frame_alloc();
    s.out_width = out_width;
    s.out_height = out_height;
    s.rgba.resize(static_cast<size_t>(out_width) * static_cast<size_t>(out_height) * 4);
    return VideoOpen::ok;
}

int VideoDecoder::native_width() const
{
    // A state that outlives open has its codec set, so no second null test is needed.
    return state_ != nullptr ? state_->codec->width : 0;
}

int VideoDecoder::native_height() const
{
    return state_ != nullptr ? state_->codec->height : 0;
}

bool VideoDecoder::next_frame(VideoFrame& frame)
{
    if (state_ == nullptr || !state_->receive())
        return false;
    State& s = *state_;
    if (!s.update_scaler())
        return false;
    uint8_t* const planes[1] = {s.rgba.data()};
    // Rows are packed without padding, matching the size given to rgba in open: 640 pixels take
    // 2560 bytes.
    const int strides[1] = {s.out_width * 4};
    s.av.sws_scale(s.scaler, s.decoded->data, s.decoded->linesize, 0, s.decoded->height, planes, strides);
    frame = {s.rgba.data(), s.out_width, s.out_height, s.frame_time()};
    return true;
}

}  // namespace platform
