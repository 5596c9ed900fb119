// The stored records of the persons in the profile: the base record (952 bytes) and the classes
// that write their own fields ahead of their base's record: officers (954), pilots and the
// player's person (963), marines (954) and guests (972). Little-endian and unpadded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "ship/crew_classes.h"
#include "ship/image_fields.h"

namespace person_image {

// The base-class part of a record, const when the record is.
template <class Record, class Base>
using base_part = std::conditional_t<std::is_const_v<Record>, const Base, Base>;

}  // namespace person_image

template <>
struct stored_record<PERSON_CLASS> {
    static constexpr size_t size = 952;

    template <class V, class P>
    static void fields(V& v, size_t at, P& person)
    {
        v(at + 0, person.skill);
        v(at + 1, person.gagged);
        v(at + 2, person.locationId);
        v(at + 4, person.destinationId);
        v(at + 6, person.olderAssignment);
        v(at + 8, person.previousAssignment);
        v(at + 10, person.assignment);
        v(at + 12, person.flags);
        v(at + 14, person.mission);
        v(at + 16, person.missionTarget);
        v(at + 18, person.health);
        v(at + 19, person.ailment);
        v(at + 20, person.vitality);
        v(at + 21, person.strain);
        v(at + 22, person.hunger);
        v(at + 24, person.experience);
        v(at + 26, person.personId);
        v(at + 28, person.inventory);
    }
};

template <>
struct stored_record<OFFICER_CLASS> {
    static constexpr size_t size = 954;

    template <class V, class O>
    static void fields(V& v, size_t at, O& officer)
    {
        v(at + 0, officer.baseSkill);
        v(at + 1, officer.spare);
        v(at + 2, static_cast<person_image::base_part<O, PERSON_CLASS>&>(officer));
    }
};

template <>
struct stored_record<PILOT_CLASS> {
    static constexpr size_t size = 963;

    template <class V, class P>
    static void fields(V& v, size_t at, P& pilot)
    {
        v(at + 0, pilot.ratingDF);
        v(at + 1, pilot.ratingBA);
        v(at + 2, pilot.sorties);
        v(at + 4, pilot.kills);
        v(at + 6, pilot.baseDF);
        v(at + 7, pilot.baseBA);
        v(at + 8, pilot.pilotSpare);
        v(at + 9, static_cast<person_image::base_part<P, OFFICER_CLASS>&>(pilot));
    }
};

template <>
struct stored_record<MARINE_CLASS> {
    static constexpr size_t size = 954;

    template <class V, class M>
    static void fields(V& v, size_t at, M& marine)
    {
        v(at + 0, marine.prepCountdown);
        v(at + 1, marine.rations);
        v(at + 2, static_cast<person_image::base_part<M, PERSON_CLASS>&>(marine));
    }
};

template <>
struct stored_record<GUEST_CLASS> {
    static constexpr size_t size = 972;

    template <class V, class G>
    static void fields(V& v, size_t at, G& guest)
    {
        v(at + 0, guest.name);
        v(at + 20, static_cast<person_image::base_part<G, PERSON_CLASS>&>(guest));
    }
};

// Writes the bytes; a failing stream is left failed.
void person_write_image(std::ostream& out, const uint8_t* image, size_t size);
// Reads exactly size bytes; false (the stream failed) on a short read.
bool person_read_image(std::istream& in, uint8_t* image, size_t size);

// The record of R (one of the classes above) to the stream.
template <class R>
void person_save_as(std::ostream& out, const R& person)
{
    std::array<uint8_t, stored_record<R>::size> image{};
    record_image::encode(person, image.data());
    person_write_image(out, image.data(), image.size());
}

// The record of R from the stream; the person stays as he was when the stream ends short.
template <class R>
void person_load_as(std::istream& in, R& person)
{
    std::array<uint8_t, stored_record<R>::size> image{};
    if (person_read_image(in, image.data(), image.size()))
        record_image::decode(person, image.data());
}
