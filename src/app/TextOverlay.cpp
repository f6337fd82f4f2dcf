// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/TextOverlay.h"

#include "app/RenderOptionKeys.h"
#include "app/ScreenSpace.h"
#include "platform/MessageBox.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr uint32_t kFirstCode = 32;
constexpr uint32_t kGlyphCount = 96;  // codes 32 to 127
constexpr int kPixelHeight = 12;      // character height without the internal leading
constexpr int32_t kMessageUpdates = 100;

struct FreeTypeLibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, FreeTypeFaceDeleter>;

FreeTypeLibrary OpenLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return FreeTypeLibrary(library);
}

FreeTypeFace OpenFace(FT_Library library, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
  FreeTypeFace owned(face);
  if (FT_Set_Pixel_Sizes(face, 0, kPixelHeight) != 0) return nullptr;
  return owned;
}

// glBitmap wants the rows bottom first, each padded to whole bytes only; FreeType hands them
// over top first with its own pitch.
std::vector<GLubyte> BottomUpRows(const FT_Bitmap& bitmap) {
  const unsigned rowBytes = (bitmap.width + 7) / 8;
  const unsigned pitch = static_cast<unsigned>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
  std::vector<GLubyte> rows(rowBytes * bitmap.rows);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* source = bitmap.buffer + row * pitch;
    std::copy(source, source + rowBytes, rows.begin() + (bitmap.rows - 1 - row) * rowBytes);
  }
  return rows;
}

// Compiles the current display list's content for one character: its bitmap placed on the
// baseline at the raster position, then the raster position moved on by the advance.
void CompileGlyph(FT_Face face, uint32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
  const FT_GlyphSlot glyph = face->glyph;
  const FT_Bitmap& bitmap = glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.width > 0) return;
  const std::vector<GLubyte> rows = BottomUpRows(bitmap);
  const auto height = static_cast<GLfloat>(bitmap.rows);
  glBitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
           static_cast<GLfloat>(-glyph->bitmap_left),
           height - static_cast<GLfloat>(glyph->bitmap_top),
           static_cast<GLfloat>(glyph->advance.x) / 64.0f, 0.0f,
           rows.empty() ? nullptr : rows.data());
}

void CompileGlyphs(FT_Face face, uint32_t listBase) {
  // The unpack state in force when a glBitmap is compiled decides how its bytes are read.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (uint32_t i = 0; i < kGlyphCount; ++i) {
    glNewList(listBase + i, GL_COMPILE);
    CompileGlyph(face, kFirstCode + i);
    glEndList();
  }
  glPopClientAttrib();
}

void ReserveEmptyLists(uint32_t listBase) {
  for (uint32_t i = 0; i < kGlyphCount; ++i) {
    glNewList(listBase + i, GL_COMPILE);
    glEndList();
  }
}

bool IsGlyphCode(unsigned char byte) {
  return byte >= kFirstCode && byte < kFirstCode + kGlyphCount;
}

std::unique_ptr<TextOverlay>& Instance() {
  static std::unique_ptr<TextOverlay> overlay;
  return overlay;
}

}  // namespace

const char* const BitmapFont::kDefaultFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

BitmapFont::BitmapFont(const std::string& fontPath) : listBase(glGenLists(kGlyphCount)) {
  if (listBase == 0) return;
  const FreeTypeLibrary library = OpenLibrary();
  const FreeTypeFace face = library ? OpenFace(library.get(), fontPath) : nullptr;
  if (!face) {
    // Without its font the game still plays; it only loses the frame rate, messages and help.
    ReserveEmptyLists(listBase);
    platform::ShowMessageBox("Font error", "Cannot load the font " + fontPath + ".",
                             platform::BoxIcon::Warning);
    return;
  }
  CompileGlyphs(face.get(), listBase);
  // A monospaced face: every character moves on as far as the letter M.
  if (FT_Load_Char(face.get(), 'M', FT_LOAD_DEFAULT) == 0)
    advance = static_cast<int>(face->glyph->advance.x / 64);
}

void BitmapFont::Print(const std::string& text) const {
  if (listBase == 0) return;
  // Other codes would call display lists that belong to other parts of the game.
  std::string glyphs;
  for (const char c : text)
    if (IsGlyphCode(static_cast<unsigned char>(c))) glyphs += c;
  if (glyphs.empty()) return;
  glPushAttrib(GL_LIST_BIT);
  glListBase(listBase - kFirstCode);
  glCallLists(static_cast<GLsizei>(glyphs.size()), GL_UNSIGNED_BYTE, glyphs.data());
  glPopAttrib();
}

int BitmapFont::Width(const std::string& text) const {
  int width = 0;
  for (const char c : text)
    if (IsGlyphCode(static_cast<unsigned char>(c))) width += advance;
  return width;
}

const std::vector<std::string>& TextOverlay::HelpLines() {
  static const std::vector<std::string> lines = [] {
    // Printed upwards: the render-option keys from F12 down, then the rest, the title on top.
    std::vector<std::string> list;
    for (size_t i = RenderOptionKeyCount; i-- > 0;) list.push_back(RenderOptionKeys[i].helpLine);
    for (const char* line : {"I:   Inverts the pitch keys (Up climbs or dives).",
                             "- =: Steps the volume down or up by 10 %.",
                             "M:   Mutes and unmutes all sound.",
                             "P:   Pauses and resumes the game (also the Pause key).",
                             "Alt+Enter: Toggles full screen.",
                             "F2:  Starts a new game on the victory and game-over screens.",
                             "F1:  Displays this help.", "============", "COMMAND LIST"})
      list.push_back(line);
    return list;
  }();
  return lines;
}

const char* const TextOverlay::kPauseLines[2] = {"Paused", "P: resume"};
const char* const TextOverlay::kFocusPauseLines[2] = {"Paused", "Click the window to resume"};

TextOverlay::TextOverlay(GLWindow& gameWindow, const std::string& fontPath)
    : window(&gameWindow) {
  if (!gameWindow.hdc) throw std::runtime_error("HDC is null.");
  font = std::make_unique<BitmapFont>(fontPath);
}

void TextOverlay::SetStatusMessage(const std::string& text) {
  message = text;
  countdown = kMessageUpdates;
}

void TextOverlay::TickStatusMessage() {
  // Without a message the count keeps falling; it stops at the bottom of its range instead of
  // overflowing after weeks of play.
  if (countdown == std::numeric_limits<int32_t>::min()) return;
  --countdown;
  if (countdown == 0) message.clear();
}

namespace {

// White text with its left end on the baseline at (x, y) in window pixels. The colour comes
// first: a raster position takes the colour in force when it is set.
void PrintAt(const BitmapFont& font, int x, int y, const std::string& text) {
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(x, y);
  font.Print(text);
}

}  // namespace

void TextOverlay::Draw() {
  // Bitmaps are textured like any fragment; a texture left bound by earlier drawing would tint
  // the text, so texturing is off while it is drawn and comes back as it was.
  const bool textured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  BeginScreenSpace(*window, true);

  if (pauseNoticeVisible || focusNoticeVisible) {
    DrawVeil(*window, 0.0f, 0.0f, 0.0f, 0.5f);  // the scene at half its brightness
    // Two lines 20 pixels apart around the middle of the window.
    int y = window->height / 2 + 4;
    const char* const* lines = pauseNoticeVisible ? kPauseLines : kFocusPauseLines;
    for (int i = 0; i < 2; ++i) {
      PrintAt(*font, (window->width - font->Width(lines[i])) / 2, y, lines[i]);
      y -= 20;
    }
  }

  char frameText[256];
  std::snprintf(frameText, sizeof frameText, "%.0f FPS", frameRate);
  PrintAt(*font, 5, 12, frameText);
  if (!message.empty()) PrintAt(*font, 5, 28, message);
  if (helpVisible) {
    int y = 50;
    for (const std::string& line : HelpLines()) {
      PrintAt(*font, 5, y, line);
      y += 16;
    }
  }

  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  EndScreenSpace();
  if (textured) glEnable(GL_TEXTURE_2D);
}

void CreateTextOverlay(GLWindow& window) {
  if (Instance()) return;
  Instance() = std::make_unique<TextOverlay>(window);
}

TextOverlay* textOverlay() { return Instance().get(); }

void SetStatusMessage(const std::string& text) {
  if (TextOverlay* overlay = textOverlay()) overlay->SetStatusMessage(text);
}

void SetOverlayFrameRate(float framesPerSecond) {
  if (TextOverlay* overlay = textOverlay()) overlay->frameRate = framesPerSecond;
}

void ResetTextOverlay() {
  TextOverlay* overlay = textOverlay();
  if (overlay && overlay->font && overlay->font->listBase != 0)
    glDeleteLists(overlay->font->listBase, kGlyphCount);
  Instance().reset();
}
