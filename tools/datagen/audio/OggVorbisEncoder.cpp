// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

namespace datagen::audio {

namespace {

// libvorbis's encoder state, released in the reverse order of creation.
class VorbisEncoder {
 public:
  // Only these two structures are set up here. The other three stay uninitialised until
  // EncodeOggVorbis initialises them and raises their flags.
  VorbisEncoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisEncoder() {
    // The flags keep an early return from clearing state that was never initialised. The info goes
    // last because the encoder state points to it.
    if (blockReady) vorbis_block_clear(&block);
    if (dspReady) vorbis_dsp_clear(&dsp);
    if (streamReady) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would make two destructors free the same library memory, and its block would still
  // point at the first object's state.
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool dspReady = false;
  bool blockReady = false;
  bool streamReady = false;
};

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  // The page only points into the stream's own buffers, so its bytes are copied out before the
  // next call on the stream can reuse them.
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block through the encoder into pages.
void Drain(VorbisEncoder& encoder, std::vector<uint8_t>& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
    // No packet is taken here, because the block goes through the bitrate manager, which hands the
    // packets out in the loop below.
    vorbis_analysis(&encoder.block, nullptr);
    vorbis_bitrate_addblock(&encoder.block);
    while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
      // The stream copies the packet and gives out a page only once enough data has gathered. What
      // is left over waits for a later call or for the final flush.
      ogg_stream_packetin(&encoder.stream, &packet);
      while (ogg_stream_pageout(&encoder.stream, &page) != 0) AppendPage(out, page);
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const StereoSamples& music, float quality, int serialNumber,
                                     const char* title) {
  VorbisEncoder encoder;
  // On this failure the destructor has just the info and the comment to clear, since no flag is up
  // yet.
  if (vorbis_encode_init_vbr(&encoder.info, 2, kSampleRate, quality) != 0) return {};
  vorbis_comment_add_tag(&encoder.comment, "TITLE", title);
  vorbis_comment_add_tag(&encoder.comment, "ARTIST", "Guppex");
  if (vorbis_analysis_init(&encoder.dsp, &encoder.info) != 0) return {};
  encoder.dspReady = true;
  vorbis_block_init(&encoder.dsp, &encoder.block);
  encoder.blockReady = true;
  ogg_stream_init(&encoder.stream, serialNumber);
  encoder.streamReady = true;

  std::vector<uint8_t> out;
  ogg_packet identification;
  ogg_packet comments;
  ogg_packet codebooks;
  // Vorbis decoders expect these three packets first and in this order: identification, comments,
  // codebooks.
  vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&encoder.stream, &identification);
  ogg_stream_packetin(&encoder.stream, &comments);
  ogg_stream_packetin(&encoder.stream, &codebooks);
  ogg_page page;
  // The headers end on a page of their own, as the format asks.
  while (ogg_stream_flush(&encoder.stream, &page) != 0) AppendPage(out, page);

  const size_t frames = music.left.size();
  const size_t chunk = 4096;
  // Feeding in chunks keeps the library's analysis buffer small: 10000 frames go in as 4096, 4096
  // and 1808. The right side must be at least as long as the left, whose size sets the count.
  for (size_t at = 0; at < frames; at += chunk) {
    const size_t count = std::min(chunk, frames - at);
    // The library owns this buffer and may move it, so it is asked for again on every pass.
    float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
    std::copy_n(music.left.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[0]);
    std::copy_n(music.right.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[1]);
    vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
    Drain(encoder, out);
  }
  // Writing 0 samples marks the end of the stream. Without it the last blocks would stay in the
  // encoder and no packet would carry the end mark. No samples may be written after it.
  vorbis_analysis_wrote(&encoder.dsp, 0);
  Drain(encoder, out);
  while (ogg_stream_flush(&encoder.stream, &page) != 0) AppendPage(out, page);
  return out;
}

}  // namespace datagen::audio
