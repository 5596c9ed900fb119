// The engine's single-precision vector and 4x4 matrix for the renderer, models, effects and terrain.
//
// Vectors are row vectors multiplied on the left (v' = v M). Rows 0..2 of a matrix are the X, Y
// and Z axes of a frame and row 3 its translation. Rotation angles are in degrees.
#pragma once

class dvMatrix;

class dvVector
{
public:
    dvVector() = default;
    dvVector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    dvVector(const dvVector& other) = default;
    dvVector& operator=(const dvVector& other) = default;
    virtual ~dvVector() = default;

    // (0, 0, 0) with w = 1.
    void setZero();

    float length() const;
    float lengthSquared() const;
    float dot(const dvVector& v) const;
    // this x v.
    dvVector cross(const dvVector& v) const;

    // New vectors have w = 1; the in-place forms work on x, y, z and keep w.
    dvVector operator+(const dvVector& v) const;
    dvVector operator-(const dvVector& v) const;
    dvVector operator*(float s) const;
    dvVector& operator+=(const dvVector& v);
    void subtract(const dvVector& v);
    dvVector& operator*=(float s);
    // Each of x, y, z becomes the smaller of itself and v's.
    void minWith(const dvVector& v);

    // Scales to unit length and returns the former length; the vector must not be zero.
    float normalize();

    // (x, y, z, 1) M with the translation added, as a new vector / in place (w kept).
    dvVector transformNormal(const dvMatrix& M) const;
    void transformBy(const dvMatrix& M);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class dvMatrix
{
public:
    // The identity.
    dvMatrix();
    dvMatrix(const dvMatrix& other) = default;
    dvMatrix& operator=(const dvMatrix& other) = default;
    virtual ~dvMatrix() = default;

    void identity();

    // (x, y, z, 1) M; w of the result is the fourth column's sum, nothing is divided by it.
    dvVector transform(const dvVector& v) const;

    dvVector getRow0() const;
    dvVector getRow1() const;
    dvVector getRow2() const;
    // Copy x, y, z into a row; the row's fourth element stays.
    void setRow0(const dvVector& v);
    void setRow1(const dvVector& v);
    void setRow2(const dvVector& v);

    dvVector getTranslation() const;
    void setTranslation(const dvVector& v);
    void clearTranslation();

    // The transpose of M's 3x3 rotation, no translation.
    void setInverseRotation(const dvMatrix& M);

    // For this = A: B A, which applied to a row vector applies B first, then A.
    dvMatrix operator*(const dvMatrix& B) const;
    // this = B this.
    dvMatrix& operator*=(const dvMatrix& B);

    // this = the inverse of M; a singular M leaves this unchanged.
    void inverse(const dvMatrix& M);

    // this = R this: the turn applies first, in the matrix's own frame.
    void rotateX(float degrees);
    void rotateY(float degrees);
    void rotateZ(float degrees);
    // About an axis taken as given (not normalised).
    void rotateAxis(const dvVector& axis, float degrees);

    // this = this R: the turn applies last, in the parent frame.
    void rotateWorldX(float degrees);
    void rotateWorldY(float degrees);
    void rotateWorldZ(float degrees);

    // Rows: right = direction x up, the corrected up, direction, then position. Normalises the
    // caller's direction in place; rows keep their fourth elements.
    void lookAlong(dvVector& direction, const dvVector& up, const dvVector& position);

    // Lengths of rows 0, 1 and 2.
    dvVector scaleVector() const;
    // Removes the scale of rows 0..2; their fourth elements stay.
    void normalizeRows();

    // Every element a + (b - a) t.
    void lerp(const dvMatrix& A, const dvMatrix& B, float t);

    float m[4][4];
};
