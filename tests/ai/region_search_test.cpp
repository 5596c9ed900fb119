// The contact lists and the targets chosen through the object pass's grid are those the walk over
// the whole region list gives, over random regions with ties, clusters, far outliers, objects that
// moved and objects that joined the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ai/target_choice.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/alliance.h"
#include "world/attachments.h"
#include "world/region_index.h"
#include "world/region_objects.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_TANK;

constexpr int search_region_objects_made = 300;
constexpr uint8_t search_other_race = 1;

struct search_answers {
    std::vector<std::vector<dynamic*>> contacts;
    std::vector<dynamic*> targets;
};

class RegionSearchTest : public ::testing::Test {
protected:
    RegionSearchTest()
        : relation_ab_(race_relations[0][search_other_race]), relation_ba_(race_relations[search_other_race][0])
    {
        race_relations[0][search_other_race] = 0;
        race_relations[search_other_race][0] = 0;
    }
    ~RegionSearchTest() override
    {
        pass_region_index.close();
        race_relations[0][search_other_race] = relation_ab_;
        race_relations[search_other_race][0] = relation_ba_;
    }

    // A place on a coarse lattice, so that many objects stand equally far apart; a few lie far out.
    vec3d random_place()
    {
        std::uniform_int_distribution<int> lattice(-12, 12);
        std::uniform_int_distribution<int> share(0, 39);
        const double step = share(random_) == 0 ? 4.0e6 : 500.0;
        return vec3d{lattice(random_) * step, lattice(random_) * step, lattice(random_) * step / 4.0};
    }

    void fill(region* where, int count)
    {
        std::uniform_int_distribution<int> share(0, 9);
        // Mostly small craft, and a few stations whose hulls reach far past their centres' cells.
        std::uniform_real_distribution<float> radius(5.0f, 400.0f);
        std::uniform_real_distribution<float> station_radius(2000.0f, 9000.0f);
        for (int i = 0; i < count; ++i) {
            const int kind = share(random_);
            dynamic* const o =
                world_.make(kind == 0 ? TACTICAL_PERSON : kind == 1 ? TACTICAL_TANK : TACTICAL_FIGHTER, random_place(), where);
            o->race = share(random_) < 5 ? 0 : search_other_race;
            if (share(random_) < 3)
                o->radius = share(random_) < 5 ? 10.0f : radius(random_);
            else if (share(random_) == 0)
                o->radius = station_radius(random_);
            if (share(random_) == 0)
                o->status = 0;
            objects_.push_back(o);
        }
        // Some aim at others, for the choices that ask who targets whom.
        std::uniform_int_distribution<std::size_t> pick(0, objects_.size() - 1);
        for (dynamic* o : objects_) {
            if (share(random_) < 3)
                o->target = objects_[pick(random_)];
        }
    }

    search_answers answers()
    {
        search_answers found;
        for (dynamic* o : objects_) {
            o->update_contacts();
            found.contacts.emplace_back(o->contacts, o->contacts + o->n_contacts);
            found.targets.push_back(choose_target(*o, o, 0.0, 0));
            found.targets.push_back(choose_target(*o, o, 0.0, choose_targeting_near));
            found.targets.push_back(choose_target(*o, o, 3000.0, choose_targeting_chooser));
            found.targets.push_back(choose_target(*o, o->target != nullptr ? o->target : o, 75000.0, choose_targeting_near));
        }
        return found;
    }

    // Opens the grid for the region, and files it at once with a first search.
    void file_now(region* where)
    {
        pass_region_index.open(*where);
        objects_.front()->update_contacts();
    }

    // The searches through the grid as it stands, then by the walk over the whole list.
    void expect_indexed_answers_match()
    {
        const search_answers indexed = answers();
        pass_region_index.close();
        const search_answers plain = answers();
        for (std::size_t i = 0; i < plain.contacts.size(); ++i)
            EXPECT_EQ(indexed.contacts[i], plain.contacts[i]) << "contacts of object " << i;
        for (std::size_t i = 0; i < plain.targets.size(); ++i)
            EXPECT_EQ(indexed.targets[i], plain.targets[i]) << "target choice " << i % 4 << " of object " << i / 4;
    }

    std::mt19937 random_{20261216};
    ai_test::AiWorld world_;
    std::vector<dynamic*> objects_;

private:
    uint8_t relation_ab_;
    uint8_t relation_ba_;
};

TEST_F(RegionSearchTest, TheGridFindsWhatTheWholeListFinds)
{
    for (region* where : {world_.space(), world_.surface()}) {
        objects_.clear();
        fill(where, search_region_objects_made);
        SCOPED_TRACE(where == world_.space() ? "in space" : "on a surface");
        pass_region_index.open(*where);
        expect_indexed_answers_match();
    }
}

TEST_F(RegionSearchTest, ObjectsFiledAgainAfterTheyMovedAreFoundAtTheirNewPlaces)
{
    region* const where = world_.space();
    fill(where, search_region_objects_made);
    // A carrier files what rests on it when it moves.
    dynamic* const carrier = objects_[0];
    dynamic* const rider = objects_[1];
    attach_node node;
    node.object = rider;
    carrier->attached = &node;
    file_now(where);
    for (std::size_t i = 2; i < objects_.size(); i += 2) {
        objects_[i]->pos = random_place();
        pass_region_index.moved(*objects_[i]);
    }
    rider->pos = objects_[2]->pos;
    pass_region_index.moved(*carrier);
    expect_indexed_answers_match();
    carrier->attached = nullptr;
}

// The list pass gives a moved object its rank, which finds its entry without the hash; a rank
// that is not the object's own must file the object all the same, and no other.
TEST_F(RegionSearchTest, AMovedObjectIsFiledAgainWhateverRankItComesWith)
{
    region* const where = world_.space();
    fill(where, search_region_objects_made);
    std::vector<dynamic*> listed;
    for (dynamic* o = where->objects; o != nullptr; o = o->next)
        listed.push_back(o);
    const int shifts[] = {0, 1, -1, static_cast<int>(listed.size())};
    for (const int shift : shifts) {
        SCOPED_TRACE(shift);
        file_now(where);
        for (std::size_t k = 0; k < listed.size(); k += 3) {
            listed[k]->pos = random_place();
            pass_region_index.moved(*listed[k], static_cast<int>(k) + shift);
        }
        expect_indexed_answers_match();
    }
}

TEST_F(RegionSearchTest, ChangesToTheListAreFound)
{
    region* const where = world_.space();
    fill(where, search_region_objects_made);
    dynamic* const newcomer = world_.make(TACTICAL_FIGHTER, objects_[5]->pos, where);
    newcomer->race = objects_[5]->race == 0 ? search_other_race : 0;
    where->objects = newcomer->next;
    file_now(where);
    // One joins the middle of the list and another leaves it: the list keeps its length, head
    // and tail.
    region_insert_object(where, newcomer, objects_[5]);
    region_remove_object(where, objects_[7]);
    objects_.erase(objects_.begin() + 7);
    objects_.push_back(newcomer);
    expect_indexed_answers_match();
}

}  // namespace
