// Linked into every test program: a headless test session's own findings (windows left,
// script expectations unmet, modal loops nothing answered) fail the running test.

#include <gtest/gtest.h>

extern "C" void TrovReportTestFailure(const char* failure) { ADD_FAILURE() << failure; }
