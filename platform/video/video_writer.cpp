/*
 * Encodes painted pictures as Motion JPEG and muxes them into an AVI file, calling FFmpeg through
 * the table of loaded functions. `write_video` paints each frame into one RGBA buffer; the state
 * object converts it to the encoder's pixel format, sends it to the encoder and writes the packets
 * that come out. After the last frame a null picture drains the encoder, and then the trailer
 * completes the file. Any failure returns early and leaves the release to the state's destructor.
 */
#include "platform/video/video_writer.h"

#include <vector>

#include "platform/video/video_library.h"

namespace platform {

namespace {

// Owns the FFmpeg objects of one file; a pointer stays null until its object is made, so the
// destructor can run after `open` stopped at any step.
struct VideoWriterState {
    explicit VideoWriterState(const VideoLibrary& library) : av(library) {}

    const VideoLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    bool file_open = false;

    // The file is closed first because its handle lives in `format`, which is freed last. The
    // stream belongs to `format` and needs no release of its own. The free calls accept null.
    ~VideoWriterState()
    {
        if (file_open)
            av.avio_closep(&format->pb);
        av.sws_freeContext(scaler);
        av.av_packet_free(&packet);
        av.av_frame_free(&picture);
        av.avcodec_free_context(&codec);
        av.avformat_free_context(format);
    }

    bool open(const char* path, int width, int height, int frames_per_second)
    {
        const AVCodec* const encoder = av.avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        if (encoder == nullptr || av.avformat_alloc_output_context2(&format, nullptr, "avi", path) < 0)
            return false;
        stream = av.avformat_new_stream(format, nullptr);
        codec = av.avcodec_alloc_context3(encoder);
        picture = av.av_frame_alloc();
        packet = av.av_packet_alloc();
        if (stream == nullptr || codec == nullptr || picture == nullptr || packet == nullptr)
            return false;
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        // One tick is one frame: at 25 frames per second, frame 50 has time stamp 50 and is shown
        // at 2 seconds.
        codec->time_base = AVRational{1, frames_per_second};
        codec->framerate = AVRational{frames_per_second, 1};
        // Has to be set before the encoder is opened, which is when it decides where its headers
        // go.
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied after opening, so they include what the encoder filled in
        // itself.
        if (av.avcodec_open2(codec, encoder, nullptr) < 0 ||
            av.avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            return false;
        // Only a wish: writing the header may change the stream's time base, which is why `encode`
        // rescales.
        stream->time_base = codec->time_base;
        picture->format = codec->pix_fmt;
        picture->width = width;
        picture->height = height;
        scaler = av.sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, codec->pix_fmt, SWS_BILINEAR,
            nullptr, nullptr, nullptr);
        if (scaler == nullptr || av.av_frame_get_buffer(picture, 0) < 0 ||
            av.avio_open(&format->pb, path, AVIO_FLAG_WRITE) < 0)
            return false;
        file_open = true;
        return av.avformat_write_header(format, nullptr) >= 0;
    }

    // Sends one picture (null: the end) and writes every packet the encoder gives back.
    bool encode(const AVFrame* frame)
    {
        if (av.avcodec_send_frame(codec, frame) < 0)
            return false;
        for (;;) {
            const int got = av.avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another picture, EOF that it is drained; both end
            // this round well.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            av.av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av.av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    bool write_frame(int n, const std::vector<uint8_t>& rgba)
    {
        // The encoder may still refer to the last picture's buffer; this gives a fresh one in that
        // case, so the old pixels are not overwritten.
        if (av.av_frame_make_writable(picture) < 0)
            return false;
        // RGBA is one packed plane, four bytes a pixel.
        const uint8_t* const planes[1] = {rgba.data()};
        const int strides[1] = {codec->width * 4};
        av.sws_scale(scaler, planes, strides, 0, codec->height, picture->data, picture->linesize);
        picture->pts = n;
        return encode(picture);
    }
};

}  // namespace

bool write_video(const char* path, int width, int height, int frames_per_second, int frame_count,
    const VideoPainter& paint)
{
    const VideoLibrary* const library = video_library();
    if (library == nullptr)
        return false;
    library->av_log_set_level(AV_LOG_ERROR);
    VideoWriterState writer(*library);
    // The sizes are checked before they reach the encoder and before the buffer size below is
    // computed from them.
    if (width <= 0 || height <= 0 || frames_per_second <= 0 || !writer.open(path, width, height, frames_per_second))
        return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int n = 0; n < frame_count; ++n) {
        paint(n, rgba.data());
        if (!writer.write_frame(n, rgba))
            return false;
    }
    // The trailer comes after the drain, so the packets the encoder still held are in the file
    // before it is finished.
    return writer.encode(nullptr) && library->av_write_trailer(writer.format) == 0;
}

}  // namespace platform
