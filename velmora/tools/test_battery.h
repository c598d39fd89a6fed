#pragma once
// Test batteries: an ini file whose "TEST ..." sections each name an EPD
// file with its time limit, consecutive-solution count and weight. Running a
// battery stores every set's solve times in a result ini file, section by
// section as the sets finish, so an interrupted battery resumes where it
// stopped; the results are then compared in Elo with the times the battery
// file itself keeps as the reference.
#include <string>
#include <vector>

#include "tools/elo_model.h"
#include "tools/tool_context.h"

namespace velmora {

struct TestBattery {
  std::string ini_name;
  std::vector<TestSet> sets;

  // "battery.ini[TEST name]", or "battery.ini[?]" beyond the sets.
  std::string Label(std::size_t index) const;
};

TestBattery load_test_battery(const std::string& iniFile, const MessageOut& out);

// Runs the sets whose section in the result file holds no solve times yet,
// takes the others' times from it, and fills the battery's sets with them.
void run_test_battery(const ToolContext& tools, TestBattery& battery, const std::string& resultIniFile);

// The Elo comparison of the results a with the reference b, as text.
std::string compare_results(const TestBattery& a, const TestBattery& b);

// The "epdtest" command: runs the battery and compares with its reference.
void run_epdtest(const ToolContext& tools, const std::string& testIniFile, const std::string& resultIniFile);

// The solve times as the ini files keep them ("0.25;-1;3.1") and back;
// entries that are not numbers are skipped.
std::string times_text(const std::vector<double>& times);
std::vector<double> read_times(const std::string& text);

}  // namespace velmora
