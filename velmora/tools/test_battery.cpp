/*
 * Loads a battery ini's "TEST ..." sections into TestSets and runs each set's EPD file through
 * run_epd_test. Each set's rounded times are written to the result ini as soon as the set ends.
 * The result file is both progress and output: a set whose section there already holds times is
 * not run again. compare_results then averages each set's elo_over against the reference, weighted
 * per set.
 */
#include "tools/test_battery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/section_ini.h"
#include "tools/epd_test_run.h"
#include "tools/speed_test.h"
#include "tools/tool_files.h"

namespace velmora {
namespace {

// A section is a set only when its name starts with exactly these five characters, trailing blank
// included.
constexpr const char* kSetPrefix = "TEST ";

// Shortest text that reads back to the same double.
std::string number_text(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

// A finite number at the start of the text, or nothing.
std::optional<double> leading_number(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value)) return std::nullopt;
  return value;
}

TestSet read_set(const SectionIni& ini, const std::string& section) {
  TestSet set;
  set.name = section;
  // A missing or non-numeric MAX_TIME gives 1 second. A non-numeric consecutive count reads as 0,
  // and any count is kept within 0..1000.
  set.max_time = leading_number(ini.Read(section, "MAX_TIME", "1")).value_or(1);
  set.epd_file = ini.Read(section, "EPD_FILE", "");
  set.consecutive = static_cast<int>(std::clamp(std::strtol(ini.Read(section, "NB_CONSECUTIFS", "0").c_str(),
                                                            nullptr, 10), 0L, 1000L));
  set.weight = leading_number(ini.Read(section, "PONDERATION", "-1")).value_or(-1);
  set.times = read_times(ini.Read(section, "TIME_RESULT", ""));
  return set;
}

// The weight a set counts with: the default of -1 (and any negative weight)
// would turn the average's sign, so it counts as 1.
double effective_weight(const TestSet& set) { return set.weight < 0 ? 1 : set.weight; }

// Rounded up to the next hundredth; the tiny allowance keeps a time that is
// already a whole hundredth (but not exactly representable) where it is.
double hundredths_up(double seconds) {
  if (seconds <= 0) return seconds;
  // Example: 0.301 gives ceil(30.1) = 31, so 0.31. The double 0.29 times 100 is just under 29, and
  // subtracting the allowance keeps ceil at 29. Values of 0 and below, such as -1 for unsolved,
  // pass through unchanged.
  return std::ceil(seconds * 100 - 1e-7) / 100;
}

std::string summary(const TestSet& set) {
  const std::optional<double> mean = mean_within(set, set.max_time);
  return format_text("(%d solved in %.2lfs)", solved_within(set, set.max_time), mean.value_or(-1));
}

void run_set(const ToolContext& tools, TestSet& set) {
  // Times are rounded before the check and before saving, so both the stored times and the
  // comparison use hundredths.
  set.times = run_epd_test(tools, set.epd_file, set.max_time, set.consecutive);
  for (double& time : set.times) time = hundredths_up(time);
  emit(tools.out, consistency_check(set));
}

bool save_results(const std::string& resultIniFile, const TestSet& set) {
  SectionIni results(resultIniFile);
  bool ok = results.Set(set.name, "EPD_FILE", set.epd_file);
  // ok stays on the right of &&, so every key is still written after an earlier one fails.
  ok = results.Set(set.name, "MAX_TIME", number_text(set.max_time)) && ok;
  ok = results.Set(set.name, "NB_CONSECUTIFS", std::to_string(set.consecutive)) && ok;
  ok = results.Set(set.name, "PONDERATION", number_text(set.weight)) && ok;
  ok = results.Set(set.name, "TIME_RESULT", times_text(set.times)) && ok;
  return results.Save() && ok;
}

}  // namespace

std::string TestBattery::Label(std::size_t index) const {
  return ini_name + "[" + (index < sets.size() ? sets[index].name : std::string("?")) + "]";
}

std::string times_text(const std::vector<double>& times) {
  std::string text;
  for (double time : times) {
    if (!text.empty()) text += ';';
    text += number_text(time);
  }
  return text;
}

std::vector<double> read_times(const std::string& text) {
  std::vector<double> times;
  std::size_t start = 0;
  // Using <= lets an empty text, or the empty field after a trailing ';', be visited once without
  // adding anything. Example: "0.25;;x;3" gives 0.25 and 3.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (const auto value = leading_number(text.substr(start, end - start))) times.push_back(*value);
    start = end + 1;
  }
  return times;
}

TestBattery load_test_battery(const std::string& iniFile, const MessageOut& out) {
  emit(out, "Loading test file " + iniFile + "\n");
  TestBattery battery;
  battery.ini_name = iniFile;
  const SectionIni ini(iniFile);
  for (const std::string& section : ini.Sections()) {
    if (section.rfind(kSetPrefix, 0) != 0) continue;
    emit(out, "Loading Section: " + section + " for test\n");
    battery.sets.push_back(read_set(ini, section));
  }
  emit(out, "Finished Loading test file  '" + iniFile + "' : " + std::to_string(battery.sets.size()) +
                " test(s) found\n");
  return battery;
}

void run_test_battery(const ToolContext& tools, TestBattery& battery, const std::string& resultIniFile) {
  emit(tools.out, "Running test file " + battery.ini_name + "\n");
  std::vector<int64_t> speeds;
  for (std::size_t i = 0; i < battery.sets.size(); ++i) {
    TestSet& set = battery.sets[i];
    // The result file is read anew for each set, and any stored time marks the set as done.
    const std::vector<double> done = read_times(SectionIni(resultIniFile).Read(set.name, "TIME_RESULT", ""));
    if (!done.empty()) {
      emit(tools.out, " The Test suite " + battery.Label(i) + " has already been done\n");
      set.times = done;
      continue;
    }
    emit(tools.out, "Processing Test suite : " + battery.Label(i) + ".\n");
    // Two speed figures for each set that is run; sets taken from the result file add none.
    speeds.push_back(speed_test(tools));
    run_set(tools, set);
    speeds.push_back(speed_test(tools));
    // A failed save does not stop the battery. The times stay in memory, but the set will run
    // again next time.
    if (!save_results(resultIniFile, set)) {
      emit(tools.out, "Can't write the results of " + battery.Label(i) + " to '" + resultIniFile + "'\n");
    }
  }
  emit(tools.out, "Finished with test file: " + battery.ini_name + "\n");
  if (speeds.empty()) return;
  std::string figures = "Engine speed:\n";
  for (int64_t speed : speeds) figures += std::to_string(speed) + "\n";
  emit(tools.out, figures);
}

// Sets are matched by name to the first reference set of that name. A set that is missing there,
// or one with kNoElo, stays out of the average. Example: weights 1 and 2 with +30 and -15 give (30
// - 30) / 3 = 0.
std::string compare_results(const TestBattery& a, const TestBattery& b) {
  std::string text;
  double weights = 0;
  double weightedElo = 0;
  for (std::size_t i = 0; i < a.sets.size(); ++i) {
    const TestSet& set = a.sets[i];
    std::size_t match = 0;
    while (match < b.sets.size() && b.sets[match].name != set.name) ++match;
    if (match == b.sets.size()) {
      text += "The test set " + a.Label(i) + " has not been found\n";
      continue;
    }
    const TestSet& reference = b.sets[match];
    text += "\n" + set.name + " (" + std::to_string(set.times.size()) + " positions)\n";
    text += consistency_check(set);
    const int elo = elo_over(set, reference);
    text += (elo == kNoElo ? std::string("?") : std::to_string(elo)) + " elo point for " + set.name + "\n";
    text += summary(set) + "\n instead of\n" + summary(reference) + "\n";
    if (elo != kNoElo) {
      weights += effective_weight(set);
      weightedElo += effective_weight(set) * elo;
    } else {
      text += "(Can't compare to " + b.Label(match) + ")\n";
    }
  }
  const std::string rule(60, '=');
  text += "\n" + rule + "\n";
  if (weights > 0) {
    // The cast truncates toward zero, so -12.7 shows as -12.
    text += "Compared to " + b.ini_name + " : " + std::to_string(static_cast<long long>(weightedElo / weights)) +
            " elo point difference\n";
  } else {
    text += "Can't compare to " + b.ini_name + "\n";
  }
  return text + rule + "\n";
}

// The reference is read again from the battery file, so its times are the TIME_RESULT values kept
// there.
void run_epdtest(const ToolContext& tools, const std::string& testIniFile, const std::string& resultIniFile) {
  TestBattery results = load_test_battery(testIniFile, tools.out);
  run_test_battery(tools, results, resultIniFile);
  const TestBattery reference = load_test_battery(testIniFile, tools.out);
  emit(tools.out, compare_results(results, reference));
}

}  // namespace velmora
