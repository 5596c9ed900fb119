// Little-endian, unpadded images of the player record's parts, produced and read field by field
// from one offset table per record type.
//
// A record type R gives its table as `stored_record<R>`: its image size and a `fields` template
// that calls the visitor once per stored field with the field's offset. Integers keep their own
// width; a char[n] is a text that reads back terminated; raw pointers are 4-byte slots written as
// 0 and read back null; `owned_slots` stand for references the record owns outside the image
// (written as 0, left as they are by a read); nested records use their own table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class R>
struct stored_record;

namespace record_image {

// `count` 4-byte slots of references the record owns and keeps across a read.
struct owned_slots {
    size_t count;
};

template <class T>
constexpr size_t stored_width()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_array_v<U>)
        return std::extent_v<U> * stored_width<std::remove_extent_t<U>>();
    else if constexpr (std::is_pointer_v<U>)
        return 4;
    else if constexpr (std::is_class_v<U>)
        return stored_record<U>::size;
    else
        return sizeof(U);
}

inline size_t stored_width_of(const owned_slots& slots)
{
    return 4 * slots.count;
}

template <class T>
inline constexpr bool is_text_v = std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>;

class writer {
public:
    explicit writer(uint8_t* image) : image_(image) {}

    void operator()(size_t at, const owned_slots& slots) { std::memset(image_ + at, 0, stored_width_of(slots)); }

    template <class T>
    void operator()(size_t at, const T& field)
    {
        uint8_t* const out = image_ + at;
        if constexpr (is_text_v<T>) {
            std::memcpy(out, field, sizeof field);
        } else if constexpr (std::is_array_v<T>) {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                (*this)(at + i * stored_width<std::remove_extent_t<T>>(), field[i]);
        } else if constexpr (std::is_pointer_v<T>) {
            std::memset(out, 0, 4);
        } else if constexpr (std::is_class_v<T>) {
            stored_record<T>::fields(*this, at, field);
        } else {
            static_assert(std::is_integral_v<T>);
            using U = std::make_unsigned_t<T>;
            const U value = static_cast<U>(field);
            for (size_t i = 0; i < sizeof(T); ++i)
                out[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }

private:
    uint8_t* image_;
};

class reader {
public:
    explicit reader(const uint8_t* image) : image_(image) {}

    void operator()(size_t, const owned_slots&) {}

    template <class T>
    void operator()(size_t at, T& field)
    {
        const uint8_t* const in = image_ + at;
        if constexpr (is_text_v<T>) {
            std::memcpy(field, in, sizeof field);
            field[sizeof field - 1] = '\0';
        } else if constexpr (std::is_array_v<T>) {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                (*this)(at + i * stored_width<std::remove_extent_t<T>>(), field[i]);
        } else if constexpr (std::is_pointer_v<T>) {
            field = nullptr;
        } else if constexpr (std::is_class_v<T>) {
            stored_record<T>::fields(*this, at, field);
        } else {
            static_assert(std::is_integral_v<T>);
            using U = std::make_unsigned_t<T>;
            U value = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                value = static_cast<U>(value | static_cast<U>(static_cast<U>(in[i]) << (8 * i)));
            field = static_cast<T>(value);
        }
    }

private:
    const uint8_t* image_;
};

// Walks a table: the first offset at which a field does not start where the one before it ended,
// or the end when the image does not end after the last field; -1 when the table is whole.
// Nested records are taken as one field here; their own tables are checked on their own.
class layout_checker {
public:
    explicit layout_checker(size_t size) : size_(size) {}

    void operator()(size_t at, const owned_slots& slots) { step(at, stored_width_of(slots)); }

    template <class T>
    void operator()(size_t at, const T&)
    {
        step(at, stored_width<T>());
    }

    long finish() const
    {
        if (error_ >= 0)
            return error_;
        return next_ == size_ ? -1 : static_cast<long>(next_);
    }

private:
    void step(size_t at, size_t width)
    {
        if (at != next_ && error_ < 0)
            error_ = static_cast<long>(at);
        next_ = at + width;
    }

    size_t size_;
    size_t next_ = 0;
    long error_ = -1;
};

template <class R>
void encode(const R& record, uint8_t* image)
{
    writer w(image);
    stored_record<R>::fields(w, 0, record);
}

template <class R>
void decode(R& record, const uint8_t* image)
{
    reader r(image);
    stored_record<R>::fields(r, 0, record);
}

template <class R>
long layout_error(const R& sample)
{
    layout_checker checker(stored_record<R>::size);
    stored_record<R>::fields(checker, 0, sample);
    return checker.finish();
}

}  // namespace record_image
