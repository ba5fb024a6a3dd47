#pragma once
// The run that the ET reference fuzz target predicts and that its seeds are saved from: sampled
// every 10 ms from a standing start, constant thrust against air drag, to well past a quarter mile
// (distances in feet, speeds in feet a second).

#include <vector>

namespace trov::fuzz {

inline void SimulateEtRun(std::vector<float>& distances, std::vector<float>& speeds)
{
    float distance = 0.0f;
    float speed = 0.0f;
    for (int i = 0; i < 1400; ++i) {
        distances.push_back(distance);
        speeds.push_back(speed);
        const float acceleration = 40.0f - 0.00035f * speed * speed;
        distance += speed * 0.01f + 0.5f * acceleration * 0.0001f;
        speed += acceleration * 0.01f;
    }
}

} // namespace trov::fuzz
