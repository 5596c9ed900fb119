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

// The rows of the consumers that have reports.
std::span<const PowerReportRow> power_report_rows();
