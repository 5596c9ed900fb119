#include "world/route_search.h"

#include <vector>

#include "core/region_table.h"

namespace {

constexpr int route_search_hop_limit = 32;

}  // namespace

// TODO(stand-in): the route record (its hops and gates) is not built yet; the search only tells
// whether the region can be reached, breadth first over the item links.
region* route_find_plain(region* from, region* to)
{
    if (from == nullptr || to == nullptr)
        return nullptr;
    if (from == to)
        return to;
    std::vector<bool> seen(region_count, false);
    std::vector<region*> frontier{from};
    seen[from->index] = true;
    for (int hop = 0; hop < route_search_hop_limit && !frontier.empty(); ++hop) {
        std::vector<region*> next;
        for (const region* r : frontier) {
            for (int k = 0; r->items != nullptr && k < r->item_count; ++k) {
                const region_item& item = r->items[k];
                for (int l = 0; item.links != nullptr && l < item.link_count; ++l) {
                    region* const linked = item.links[l];
                    if (linked == nullptr || seen[linked->index])
                        continue;
                    if (linked == to)
                        return to;
                    seen[linked->index] = true;
                    next.push_back(linked);
                }
            }
        }
        frontier.swap(next);
    }
    return nullptr;
}
