/*
 * Counts engineers by job and moves them onto and off jobs, for two groups: the ship's system
 * engineers and the hidden repair crew. The public methods pass their group to shared helpers that
 * scan its stretch of the crew table. No tally is stored: a person's assignment is the record of
 * who works where, so counts are taken afresh. The add methods also settle whether the system is
 * under repair or suspended, which the set methods leave to their callers.
 */
#include <algorithm>

#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/ship_damage.h"

namespace {

// A group of engineers who take jobs: where they stand in the crew table, whom a job takes
// first and where a released engineer goes.
struct job_crew {
    int first_position;
    int count;
    int16_t taken_first;
    int16_t released_to;
};
constexpr job_crew jobs_system_engineers{crew_system_engineers.first_position, crew_system_engineers.size,
    ASSIGN_ON_STATION, ASSIGN_ON_STATION};
constexpr job_crew jobs_repair_crew{crew_hidden_engineers_first, crew_hidden_engineer_count, ASSIGN_OFF_DUTY,
    ASSIGN_OFF_DUTY};

// Null for an empty position and for an inactive person alike, so inactive engineers are not
// counted, taken or released and keep their assignment.
PERSON_CLASS* jobs_person(const GAMER_CLASS& record, int position)
{
    PERSON_CLASS* const person = record.crew[static_cast<size_t>(position)].get();
    return person != nullptr && person->isActive() ? person : nullptr;
}

int jobs_count(const GAMER_CLASS& record, const job_crew& crew, int job)
{
    int n = 0;
    for (int position = crew.first_position; position < crew.first_position + crew.count; ++position) {
        const PERSON_CLASS* const person = jobs_person(record, position);
        if (person != nullptr && person->getAssignment() == job)
            ++n;
    }
    return n;
}

// Uses the same availability test as jobs_take(), whatever the present duty, so it tells how many
// hands could still be given work.
int jobs_idle(const GAMER_CLASS& record, const job_crew& crew)
{
    int n = 0;
    for (int position = crew.first_position; position < crew.first_position + crew.count; ++position) {
        const PERSON_CLASS* const person = jobs_person(record, position);
        if (person != nullptr && person->isAvailable())
            ++n;
    }
    return n;
}

// Gives the job to engineers in position order, those with the group's first choice of duty
// before any other available one, until `wanted` are on it.
int jobs_take(GAMER_CLASS& record, const job_crew& crew, int job, int on, int wanted)
{
    // The count carries over between the passes. With 1 on the job, 3 wanted, one engineer on the
    // preferred duty and two free elsewhere, the first pass makes it 2 and the second takes one
    // more.
    for (const bool first_choice : {true, false}) {
        for (int position = crew.first_position; position < crew.first_position + crew.count && on < wanted;
             ++position) {
            PERSON_CLASS* const person = jobs_person(record, position);
            // Those already on the job are part of the starting count; taking them again would
            // count them twice.
            if (person == nullptr || person->getAssignment() == job || !person->isAvailable())
                continue;
            if (first_choice && person->getAssignment() != crew.taken_first)
                continue;
            person->setAssignment(static_cast<int16_t>(job));
            ++on;
        }
    }
    return on;
}

// Sends the engineers with the highest positions off the job until `wanted` are left.
void jobs_release(GAMER_CLASS& record, const job_crew& crew, int job, int on, int wanted)
{
    // Taking starts at the low positions and releasing at the high ones, so the low positions tend
    // to keep the job.
    for (int position = crew.first_position + crew.count - 1; position >= crew.first_position && on > wanted;
         --position) {
        PERSON_CLASS* const person = jobs_person(record, position);
        if (person == nullptr || person->getAssignment() != job)
            continue;
        person->setAssignment(crew.released_to);
        --on;
    }
}

void jobs_set(GAMER_CLASS& record, const job_crew& crew, int job, int n)
{
    // A negative number becomes 0 and clears the job. After that only one of the two steps acts:
    // from 2 to 4 engineers takes, from 4 to 1 releases three.
    const int wanted = std::max(n, 0);
    const int on = jobs_take(record, crew, job, jobs_count(record, crew, job), wanted);
    jobs_release(record, crew, job, on, wanted);
    if (job < system_id_end) {
        if (ship_system* const system = record.systemRecord(job))
            ship_system_set_assignment_time(*system, static_cast<int32_t>(record.getClock()));
    }
}

// A system job with nobody on it is suspended; with somebody it is under repair.
void jobs_update_status(GAMER_CLASS& record, int job)
{
    ship_system* const system = job < system_id_end ? record.systemRecord(job) : nullptr;
    if (system == nullptr)
        return;
    // Both groups count, so a system stays under repair while either still has somebody on it.
    const bool worked = record.countEngineersOnJob(job) + record.countRepairCrew(job) > 0;
    system->status = worked ? system_status_under_repair : system_status_suspended;
}

}  // namespace

int GAMER_CLASS::countEngineersOnJob(int job) const
{
    return jobs_count(*this, jobs_system_engineers, job);
}

void GAMER_CLASS::setEngineersOnJob(int job, int n)
{
    jobs_set(*this, jobs_system_engineers, job, n);
}

void GAMER_CLASS::addEngineersToJob(int job, int delta)
{
    // With 2 on the job, a delta of -3 asks for -1, which jobs_set() raises to 0. The status is
    // updated afterwards because it counts the workers anew.
    setEngineersOnJob(job, countEngineersOnJob(job) + delta);
    jobs_update_status(*this, job);
}

int GAMER_CLASS::countRepairCrew(int job) const
{
    return jobs_count(*this, jobs_repair_crew, job);
}

void GAMER_CLASS::setRepairCrewOnJob(int job, int n)
{
    jobs_set(*this, jobs_repair_crew, job, n);
}

void GAMER_CLASS::addRepairCrewToJob(int job, int delta)
{
    setRepairCrewOnJob(job, countRepairCrew(job) + delta);
    jobs_update_status(*this, job);
}

int GAMER_CLASS::countIdleEngineers() const
{
    return jobs_idle(*this, jobs_system_engineers);
}

int GAMER_CLASS::countIdleRepairCrew() const
{
    return jobs_idle(*this, jobs_repair_crew);
}
