#pragma once
// The logger's own Cabrillo 2.0 log made into a Cabrillo 3.0 log for submission: the
// category in the 3.0 tags, the claimed score from the points column, QSO lines in the
// standard layout without points or multipliers, nothing after END-OF-LOG.
#include <cstddef>
#include <string>
#include <string_view>

#include "version.h"

namespace logconv {

// The exit code of a log that the logger did not write (logconv's others: conversion.h).
constexpr int notOwnLogExit = 9;

// The version that --version prints and CREATED-BY names.
constexpr std::string_view versionNumber = TAVRIX_VERSION;

struct CabrilloExport {
    size_t qsos = 0;        // QSO lines written
    size_t unfinished = 0;  // QSO lines without a worked callsign: left out
    long claimedScore = 0;  // the sum of the points column
    int readError = 0;      // the log could not be read: nothing written
    std::string notOwn;     // why the log is not the logger's own: nothing written
};

// The log exported into `output` ("-": standard output), put in place only when whole and
// only for a log of the logger's own. The caller makes sure that
// the output is not the input.
CabrilloExport exportCabrillo(std::string_view input, std::string_view output);

}  // namespace logconv
