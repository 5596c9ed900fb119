// The crew reports of a power consumer's allocation crossing its minimum.
#pragma once

#include <span>

inline constexpr int power_no_report = -1;

// Who reports a consumer crossing its minimum, and with which report each way.
struct PowerReportRow {
    int consumer;
    int speaker;
    int raised;
    int lowered;
};

// The consumers that have reports, each once.
std::span<const PowerReportRow> power_report_rows();
