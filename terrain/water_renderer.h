// The water and cloud renderer of planet surfaces.
#pragma once

// TODO(stand-in): only the quality settings start-up hands over; the terrain issue draws water
// and clouds.
class WaterRenderer {
public:
    void setCloudQuality(int quality) { cloudQuality = quality; }
    void setReflection(int level) { reflection = level; }
    int getCloudQuality() const { return cloudQuality; }
    int getReflection() const { return reflection; }

private:
    int cloudQuality = 2;
    int reflection = 0;
};

extern WaterRenderer water_renderer;
