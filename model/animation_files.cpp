/*
 * Turns the bytes of a model's animation list, animation files and pack into plain structures, and
 * derives the list and pack names from the model's file name. The list is read line by line: the
 * first line that counts is the header, and later ones name a pack or add an entry. The binary
 * readers share the caller's cursor, so they must run in file order: header, key frames (read
 * elsewhere), extension tag, extension block. AnimationPack hands out chunks in sequence, which is
 * why the order of the list entries matters to its user.
 */
#include "model/animation_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <strings.h>

#include "model/mesh.h"
#include "model/mesh_animation.h"

namespace {

// Lines and words of a list longer than this are cut.
constexpr size_t anim_list_line_limit = 1023;

// The last dot decides, so "ship.old.3DB" with "ini" gives "ship.old.ini". A name without a dot
// comes back unchanged, with nothing appended.
std::string anim_replace_extension(std::string_view file, std::string_view extension)
{
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(file);
    std::string name(file.substr(0, dot + 1));
    name += extension;
    return name;
}

bool anim_is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The next word of the line, moving `line` past it.
std::string_view anim_next_word(std::string_view& line)
{
    size_t start = 0;
    while (start < line.size() && anim_is_blank(line[start]))
        ++start;
    size_t end = start;
    // A carriage return ends a word but is not skipped as a blank. It stays at the front of
    // `line`, so a further call on a line ending in CR LF gives an empty word rather than a stray
    // "\r".
    while (end < line.size() && !anim_is_blank(line[end]) && line[end] != '\r')
        ++end;
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

// The next line of the text without its line feed, moving `text` past it.
std::string_view anim_next_line(std::string_view& text)
{
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The clamp covers a last line without a line feed: the text becomes empty and the caller's
    // loop ends.
    text.remove_prefix(std::min(end + 1, text.size()));
    // The cut comes after `text` has moved on, so the tail of an overlong line is dropped and not
    // read as a line of its own.
    return line.substr(0, std::min(line.size(), anim_list_line_limit));
}

bool anim_is_ignored_line(std::string_view line)
{
    // The test for empty must come first, as the others read line[0]. It also lets the parser read
    // line[0] of any line that gets past here. A leading "\r" is a blank line of a CR LF file.
    return line.empty() || line[0] == ';' || line[0] == '\r';
}

// A "[name]" line names the pack; one without ']' names nothing.
void anim_read_pack_line(std::string_view line, AnimationList& list)
{
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return;
    // For "[ships]" the bracket is at 6, so five characters from 1 are taken and the pack is
    // "ships.3DM". A later pack line replaces an earlier one.
    list.pack = std::string(line.substr(1, close - 1));
    list.pack += ".3DM";
}

bool anim_read_header(std::string_view line, AnimationList& list)
{
    // A bracket as the first line that counts only switches counting on; its text is not taken as
    // a pack name.
    if (line[0] == '[') {
        list.counting = true;
        list.totalFrames = 0;
        return true;
    }
    const std::string_view word = anim_next_word(line);
    // from_chars leaves the 0 in place when the word does not start with a number, and a total of
    // 0 is accepted.
    long long total = 0;
    std::from_chars(word.data(), word.data() + word.size(), total);
    if (total < 0 || total > MAX_ANIMATION_FRAMES)
        return false;
    list.totalFrames = static_cast<int>(total);
    return true;
}

}  // namespace

std::string animation_list_name(std::string_view model_file)
{
    return anim_replace_extension(model_file, "ini");
}

std::string animation_pack_name(std::string_view model_file)
{
    return anim_replace_extension(model_file, "3DM");
}

// Only a bad header makes this fail. A text with nothing but ignored lines gives true and an empty
// list, with a total of 0 and counting off.
bool parse_animation_list(std::string_view text, AnimationList& list)
{
    list = AnimationList{};
    bool have_header = false;
    while (!text.empty()) {
        std::string_view line = anim_next_line(text);
        if (anim_is_ignored_line(line))
            continue;
        if (!have_header) {
            if (!anim_read_header(line, list))
                return false;
            have_header = true;
        } else if (line[0] == '[') {
            anim_read_pack_line(line, list);
        } else {
            AnimationListEntry entry;
            entry.file = std::string(anim_next_word(line));
            entry.name = std::string(anim_next_word(line));
            // A line of blanks gives no file word and is dropped. An entry without a second word
            // is kept, with an empty name.
            if (!entry.file.empty())
                list.entries.push_back(std::move(entry));
        }
    }
    return true;
}

bool read_animation_header(table_cursor& cursor, AnimationHeader& header)
{
    const uint8_t* const tag = read_bytes(cursor, 4);
    if (tag == nullptr || std::memcmp(tag, "ANIM", 4) != 0)
        return false;
    header.lastFrame = read_i32(cursor);
    header.rate = read_i32(cursor);
    // One check after both reads is enough, because the cursor remembers a failure. On false the
    // header may already hold partial values.
    return !cursor.failed;
}

int animation_frame_count(const AnimationHeader& header)
{
    // The range is tested before 1 is added, so the largest int32 cannot overflow. A last frame of
    // 0 gives 1 frame and 32766 gives 32767; 32767 is refused.
    if (header.lastFrame < 0 || header.lastFrame >= MAX_ANIMATION_FRAMES)
        return 0;
    return header.lastFrame + 1;
}

bool read_extension_tag(table_cursor& cursor)
{
    // The four bytes are consumed whether or not they match, so the cursor stands after the tag
    // either way.
    const uint8_t* const tag = read_bytes(cursor, 4);
    return tag != nullptr && strncasecmp(reinterpret_cast<const char*>(tag), "EXT1", 4) == 0;
}

bool read_extension_block(table_cursor& cursor, int bones, int vertices, AnimTrack& track)
{
    // Negative counts must be refused before the casts to size_t, which would turn them into huge
    // sizes.
    if (bones < 0 || bones > MAX_SKIN_BONES || vertices < 0)
        return false;
    const size_t count = static_cast<size_t>(vertices);
    // A bind matrix takes 64 bytes, origin and extent 24 together, and each vertex 16: 4 for its
    // packed position and 12 for its normal. With 2 bones and 10 vertices that is 128 + 24 + 160 =
    // 312. Checking the whole size here lets the reads below go without checks of their own.
    const size_t bytes = 64 * static_cast<size_t>(bones) + 24 + 16 * count;
    if (cursor.failed || cursor.remaining() < bytes)
        return false;
    track.bindSet.resize(static_cast<size_t>(bones));
    for (dvMatrix& bind : track.bindSet)
        bind = read_matrix4(cursor);
    track.setOrigin = read_float3(cursor);
    track.setExtent = read_float3(cursor);
    track.setScale = unpack_scale(track.setOrigin, track.setExtent);
    track.setPositions.resize(count);
    for (uint32_t& position : track.setPositions)
        position = read_u32(cursor);
    track.setNormals.resize(count);
    for (AnimFloat3& normal : track.setNormals)
        normal = read_float3(cursor);
    return true;
}

bool AnimationPack::nextChunk(std::span<const uint8_t>& contents)
{
    // position_ never passes the end of the image, so the subtraction cannot wrap. On false
    // `contents` keeps what the caller put there.
    if (image_.size() - position_ < 4)
        return false;
    const int32_t size = load_i32(image_.data() + position_);
    const size_t start = position_ + 4;
    if (size < 0 || static_cast<size_t>(size) > image_.size() - start) {
        // Moving to the end makes every later call fail too; after a bad size the start of the
        // next chunk is unknown.
        position_ = image_.size();
        return false;
    }
    contents = image_.subspan(start, static_cast<size_t>(size));
    // The size does not include its own four bytes: a chunk of 100 bytes at 0 has its contents at
    // 4 and is followed by the next at 104.
    position_ = start + static_cast<size_t>(size);
    return true;
}
