// Four floats handed to effect programs and lights as one vector or colour.
#pragma once

// x, y, z, w (red, green, blue, alpha for a colour), laid out as four consecutive floats.
// Left uninitialised by default, like the vectors it is copied into.
struct Float4 {
    Float4() = default;
    Float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    Float4& set(float x_, float y_, float z_, float w_)
    {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
        return *this;
    }

    Float4& operator+=(const Float4& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        w += other.w;
        return *this;
    }

    float* data() { return &x; }
    const float* data() const { return &x; }

    float x;
    float y;
    float z;
    float w;
};

static_assert(sizeof(Float4) == 4 * sizeof(float));
