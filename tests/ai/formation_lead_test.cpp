#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/dynamic.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_SHUTTLE;

// A wingman of the case: its type, its integrity, and whom it follows when the lead goes.
struct wing {
    int16_t kit_type;
    int16_t integrity;
    enum { LEAD, OTHER_REGION, LEFT } follows;
};

class FormationLeadTest : public ::testing::Test {
protected:
    // A lead escorting a commander and ordered against an enemy, and a bystander ordered to meet
    // the lead.
    void SetUp() override
    {
        ai_test::AiWorld::type_code(TACTICAL_FIGHTER, 22);
        ai_test::AiWorld::type_code(TACTICAL_SHUTTLE, 20);
        commander_ = world_.make(TACTICAL_FIGHTER, vec3d{});
        enemy_ = world_.make(TACTICAL_FIGHTER, vec3d{9000.0, 0.0, 0.0});
        lead_ = world_.make(TACTICAL_FIGHTER, vec3d{1000.0, 0.0, 0.0});
        lead_->leader = commander_;
        lead_->escort_target = commander_;
        lead_->order_target = enemy_;
        lead_->set_target(enemy_);
        lead_->order = ORDER_ESCORT;
        bystander_ = world_.make(TACTICAL_FIGHTER, vec3d{0.0, 3000.0, 0.0});
        bystander_->order_target = lead_;
    }

    // The kit puts each new object at the head of its region's list: made last to first, the
    // wingmen stand in the list in the case's order, which decides between equals.
    std::vector<dynamic*> make_wing(const std::vector<wing>& wingmen)
    {
        std::vector<dynamic*> made(wingmen.size());
        for (size_t i = wingmen.size(); i-- > 0;) {
            const wing& w = wingmen[i];
            region* const where = w.follows == wing::OTHER_REGION ? world_.surface() : world_.space();
            dynamic* const object = world_.make(w.kit_type, vec3d{0.0, 0.0, 500.0 * static_cast<double>(i)}, where);
            object->integrity = w.integrity;
            object->order = ORDER_SAD;
            object->leader = lead_;
            if (w.follows == wing::LEFT)
                object->leader = commander_;
            made[i] = object;
        }
        return made;
    }

    // The heir took the lead's place and every wingman of the lead's region follows it; the others
    // keep their leader. Without an heir nothing changed.
    void expect_heir(const std::vector<dynamic*>& made, const std::vector<wing>& wingmen, const dynamic* heir) const
    {
        if (heir != nullptr) {
            EXPECT_EQ(heir->leader, commander_);
            EXPECT_EQ(heir->escort_target, commander_);
            EXPECT_EQ(heir->order_target, enemy_);
            EXPECT_EQ(heir->target, enemy_);
            EXPECT_EQ(heir->order, ORDER_ESCORT);
        }
        EXPECT_EQ(bystander_->order_target, heir != nullptr ? heir : lead_);
        const dynamic* const successor = heir != nullptr ? heir : lead_;
        for (size_t i = 0; i < made.size(); ++i) {
            if (made[i] == heir)
                continue;
            const dynamic* const expected = wingmen[i].follows == wing::LEAD           ? successor
                                            : wingmen[i].follows == wing::OTHER_REGION ? lead_
                                                                                       : commander_;
            EXPECT_EQ(made[i]->leader, expected) << "wingman " << i;
            EXPECT_EQ(made[i]->order, ORDER_SAD) << "wingman " << i;
        }
    }

    ai_test::AiWorld world_;
    dynamic* commander_ = nullptr;
    dynamic* enemy_ = nullptr;
    dynamic* lead_ = nullptr;
    dynamic* bystander_ = nullptr;
};

TEST_F(FormationLeadTest, TheLeadPassesToTheWingmanItDidBefore)
{
    struct lead_case {
        const char* what;
        std::vector<wing> wingmen;
        int heir;  // index into wingmen, -1 for none
    };
    const lead_case cases[] = {
        {"no wingmen", {}, -1},
        {"one wingman", {{TACTICAL_FIGHTER, 80, wing::LEAD}}, 0},
        {"a later heavier or as heavy, more battered one replaces the first",
         {{TACTICAL_SHUTTLE, 90, wing::LEAD}, {TACTICAL_FIGHTER, 60, wing::LEAD}, {TACTICAL_FIGHTER, 70, wing::LEAD}},
         1},
        {"a later lighter one does not",
         {{TACTICAL_FIGHTER, 90, wing::LEAD}, {TACTICAL_SHUTTLE, 10, wing::LEAD}},
         0},
        {"a wingman in another region is passed over",
         {{TACTICAL_FIGHTER, 10, wing::OTHER_REGION}, {TACTICAL_FIGHTER, 90, wing::LEAD}},
         1},
        {"only wingmen in another region: no heir", {{TACTICAL_FIGHTER, 10, wing::OTHER_REGION}}, -1},
        {"a wingman that changed leaders before is passed over",
         {{TACTICAL_FIGHTER, 10, wing::LEFT}, {TACTICAL_FIGHTER, 90, wing::LEAD}},
         1},
        {"every wingman changed leaders: no heir", {{TACTICAL_FIGHTER, 10, wing::LEFT}}, -1},
    };
    for (const lead_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<dynamic*> made = make_wing(c.wingmen);
        lead_->pass_leadership();
        expect_heir(made, c.wingmen, c.heir >= 0 ? made[static_cast<size_t>(c.heir)] : nullptr);
        for (dynamic* object : made) {
            object->leader = nullptr;
            object->status = STATUS_VANISHED;
        }
        bystander_->order_target = lead_;
    }
}

// Another record copied over the lead's in place, as loading a game does with a craft slot: the
// wingmen still point at that place, so the lead there still passes on.
TEST_F(FormationLeadTest, ARecordCopiedOverTheLeadKeepsItsWingmen)
{
    const std::vector<dynamic*> made = make_wing({{TACTICAL_FIGHTER, 50, wing::LEAD}});
    const dynamic own = *lead_;
    *lead_ = *bystander_;
    lead_->next = own.next;
    lead_->pass_leadership();
    EXPECT_EQ(made[0]->leader, nullptr) << "the wingman took the copied lead's place, which follows nobody";
    *lead_ = own;
}

}  // namespace
