// Model trees: constructing an object's model is a clone of the registered tree, which may
// allocate its nodes and tag copies and nothing else (no geometry is copied).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "tests/model/animation_tree_kit.h"

namespace {

constexpr int model_bench_clones = 100;

// A ship of 1 + 4 + 8 nodes with 2 tags on every node.
std::unique_ptr<dvModel> model_bench_source(int& nodes, int& tags)
{
    const std::vector<test_support::tag_source> two_tags = {{TAG_GUN, dvVector(0, 0, 0), dvVector(0, 0, 1)},
                                                            {TAG_CONTRAIL, dvVector(1, 0, 0), dvVector(1, 0, -1)}};
    auto root = test_support::model_node("hull", two_tags);
    for (int i = 0; i < 4; ++i) {
        dvModel* const arm = test_support::add_child(*root, test_support::model_node("arm" + std::to_string(i), two_tags));
        for (int j = 0; j < 2; ++j)
            test_support::add_child(*arm, test_support::model_node("gun" + std::to_string(j), two_tags));
    }
    nodes = 1 + 4 + 8;
    tags = 2 * nodes;
    return root;
}

void BM_model_clone_100(benchmark::State& state)
{
    int nodes = 0;
    int tags = 0;
    const std::unique_ptr<dvModel> source = model_bench_source(nodes, tags);
    source->name = "SHIP";
    const bool counted = test_support::watching_allocations();
    long worst = 0;
    for (auto _ : state) {
        for (int i = 0; i < model_bench_clones; ++i) {
            const long before = test_support::allocations_on_this_thread();
            auto* const clone = new dvModel(*source);
            worst = std::max(worst, test_support::allocations_on_this_thread() - before);
            benchmark::DoNotOptimize(clone);
            delete clone;
        }
    }
    if (counted && worst != nodes + tags)
        state.SkipWithError("a clone allocated more than its nodes and tags");
    state.counters["allocations_per_clone"] = static_cast<double>(worst);
    state.SetLabel(counted ? "nodes and tags only" : "allocations not counted in this build");
}
BENCHMARK(BM_model_clone_100)->Unit(benchmark::kMicrosecond);

// 500 clones of an animated three-node model advanced and placed for one frame, with the pose of
// the vertex-animated root mesh: the per-frame animation work of a crowded scene, which must not
// allocate.
constexpr int model_bench_animated_clones = 500;
constexpr int model_bench_animated_vertices = 64;

// The source tree: a vertex-animated root with two key-framed children, two tracks of 30 frames.
std::unique_ptr<dvModel> model_bench_animated_source()
{
    auto root = std::make_unique<dvModel>();
    test_support::give_mesh(*root, "body", std::vector<dvVector>(model_bench_animated_vertices), MESH_VERTEX_ANIMATED);
    for (const char* name : {"arm", "head"})
        test_support::add_child(*root, test_support::model_node(name));
    for (dvModel* node : {root.get(), root->children[0], root->children[1]})
        anim_kit::give_tracks(*node->mesh, {{0, 30, 15}, {30, 60, 15}});
    dvMesh& body = *root->mesh;
    body.renderVertices.resize(model_bench_animated_vertices);
    for (int i = 0; i < model_bench_animated_vertices; ++i)
        body.renderToSource.push_back(static_cast<uint16_t>(i));
    return root;
}

void BM_animation_step_of_500_clones(benchmark::State& state)
{
    const std::unique_ptr<dvModel> source = model_bench_animated_source();
    std::vector<std::unique_ptr<dvModel>> clones;
    for (int i = 0; i < model_bench_animated_clones; ++i) {
        clones.push_back(std::make_unique<dvModel>(*source));
        clones.back()->setAnimation(i % 2, 1);
    }
    const bool counted = test_support::watching_allocations();
    const long before = test_support::allocations_on_this_thread();
    int frame = 0;
    for (auto _ : state) {
        for (const auto& clone : clones) {
            // Every tenth frame some clones switch track, so blends run too.
            if (frame % 10 == 0)
                clone->setAnimation((frame / 10) % 2, 1);
            clone->updateTransforms(1.0f / 60.0f);
            clone->mesh->setPose(clone->keyFrame, clone->nextKeyFrame, clone->frameFraction);
        }
        ++frame;
    }
    const long allocated = test_support::allocations_on_this_thread() - before;
    if (counted && allocated != 0)
        state.SkipWithError("the animation step allocated");
    state.SetLabel(counted ? "allocates nothing" : "allocations not counted in this build");
}
BENCHMARK(BM_animation_step_of_500_clones)->Unit(benchmark::kMicrosecond);

}  // namespace
