/*
 * Walks the tag chunks in the same depth-first order as the nodes. A chunk holds the magic, a node
 * name, a count, the entries and a closing word, and the children's chunks follow it. An entry
 * becomes a ModelTag on its node and may also hide the node or widen its box. Both must be done
 * before read computes the bounds of the tree.
 */
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file_reader.h"
#include "model/model_tag.h"

namespace {

constexpr uint32_t model_file_tag_magic = 0x0023441E;
// The smallest tag entry: no text, the skipped word, the value and no points.
constexpr size_t model_file_smallest_tag = 16;
constexpr size_t model_file_point_bytes = 12;

// A length-prefixed text whose length counts its zero byte; "NoName" when the length is 0 or
// less. False when the bytes run out.
bool model_file_tag_text(table_cursor& in, std::string& text)
{
    const int32_t length = read_i32(in);
    if (in.failed)
        return false;
    if (length <= 0) {
        text = "NoName";
        return true;
    }
    // Zero and negative lengths are dealt with above; cast to size_t, a negative one would turn
    // into a huge number.
    if (static_cast<size_t>(length) > in.remaining())
        return false;
    const auto* const bytes = reinterpret_cast<const char*>(read_bytes(in, static_cast<size_t>(length)));
    // The text ends at its first zero byte, or at the full length when there is none: length 5
    // holds "FIRE" and its zero.
    text.assign(bytes, strnlen(bytes, static_cast<size_t>(length)));
    return true;
}

// A stored point in thousandths (a, b, c) is (-b, c, a) in model space.
dvVector model_file_tag_point(int32_t a, int32_t b, int32_t c)
{
    // Stored (1000, 2000, 3000) becomes (-2, 3, 1).
    return dvVector(-static_cast<float>(b) * 0.001f, static_cast<float>(c) * 0.001f, static_cast<float>(a) * 0.001f);
}

void model_file_widen(dvModel& node, const dvVector& p)
{
    node.boundsMin.minWith(p);
    node.boundsMax.x = std::max(node.boundsMax.x, p.x);
    node.boundsMax.y = std::max(node.boundsMax.y, p.y);
    node.boundsMax.z = std::max(node.boundsMax.z, p.z);
}

bool model_file_tag_entry(dvModel& node, table_cursor& in)
{
    std::string text;
    if (!model_file_tag_text(in, text))
        return false;
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ModelTag tag;
    tag.parse(text.c_str());
    // A hidden node and its children are left out when computeBounds measures the tree.
    if (tag.kind == TAG_IG)
        node.hidden = 1;
    read_i32(in);
    tag.value = read_i32(in);
    const int32_t points = read_i32(in);
    // Dividing the bytes left avoids a product that could overflow. With 100 bytes left, at most 8
    // points of 12 bytes are accepted.
    if (in.failed || points < 0 || static_cast<size_t>(points) > in.remaining() / model_file_point_bytes)
        return false;
    tag.pointCount = std::min(points, max_tag_points);
    // Points past max_tag_points are read but not kept, so that the cursor still ends at the next
    // entry.
    for (int32_t p = 0; p < points; ++p) {
        const int32_t a = read_i32(in);
        const int32_t b = read_i32(in);
        const int32_t c = read_i32(in);
        if (p < max_tag_points)
            tag.points[p] = model_file_tag_point(a, b, c);
    }
    // Only these tags change the node's main box here; computeBounds later widens the local box by
    // the points of every tag on the node.
    const bool widens = tag.kind == TAG_SINGLEFRAME || (tag.kind == TAG_ANIMATE && tag.atFlag == 0);
    for (int p = 0; widens && p < tag.pointCount; ++p)
        model_file_widen(node, tag.points[p]);
    node.addTag(tag);
    tag.release();
    return true;
}

}  // namespace

bool ModelFileReader::readTags(dvModel& node, table_cursor& in) const
{
    // The bytes may end between chunks; the nodes not yet reached then simply have no tags.
    if (in.remaining() == 0)
        return true;
    if (read_u32(in) != model_file_tag_magic)
        return true;
    std::string nodeName;
    if (!model_file_tag_text(in, nodeName))
        return false;
    // Case does not matter, and a node with no mesh or an unnamed mesh accepts a chunk of whatever
    // name.
    if (node.mesh != nullptr && !node.mesh->name.empty() && strcasecmp(node.mesh->name.c_str(), nodeName.c_str()) != 0)
        return true;
    const int32_t tags = read_i32(in);
    // An entry takes at least four 4-byte words: text length, skipped word, value and point count.
    // With 40 bytes left, a count above 2 is refused before the loop starts.
    if (in.failed || tags < 0 || static_cast<size_t>(tags) > in.remaining() / model_file_smallest_tag)
        return false;
    for (int32_t t = 0; t < tags; ++t) {
        if (!model_file_tag_entry(node, in))
            return false;
    }
    // The closing word is unused but must be consumed, or the first child would read it in place
    // of its magic.
    read_i32(in);
    if (in.failed)
        return false;
    for (int i = 0; i < node.childCount; ++i) {
        if (!readTags(*node.children[i], in))
            return false;
    }
    return true;
}
