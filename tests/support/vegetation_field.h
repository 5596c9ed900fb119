// A grass field with pine trees around the view, standing at the middle of cell (10, 10) two
// units above flat ground, for the vegetation tests on either device.
#pragma once

#include "terrain/pte_definitions.h"

namespace test_support {

class VegetationField {
public:
    // Plants the field with the renderer already in place.
    void plant();
    // Releases the grass, trees and their programs and forgets the field.
    void clear();

private:
    pte_tree_set set_{};
};

}  // namespace test_support
