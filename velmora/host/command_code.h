#pragma once
// What the command reader makes of one input line; the executor and the
// search's stop check act on these codes.

namespace velmora {

enum CommandCode : int {
  kStoppedOnTime = -2,  // a search ended by the clock
  kMoveCode = 0,        // a move was parsed into the pending move
  kGoCode = 1,
  kUndoCode = 3,
  kEditCode = 4,
  kRemoveCode = 5,
  kNewCode = 6,
  kForceCode = 7,
  kNothingCode = 9,     // no line, or the reader handled it
  kMoveNowCode = 10,
  kTestCode = 12,
  kSpeedCode = 13,
  kFusionCode = 14,
  kMakebookCode = 15,
  kFiltreCode = 19,
  kFiltrebinCode = 20,
  kResultCode = 21,
  kAnalyzeCode = 24,
  kExitCode = 25,
  kSetboardCode = 26,
  kEvalbookCode = 27,
  kPositionCode = 29,
  kUciGoCode = 30,
  kStopCode = 31,
  kPonderhitCode = 32,
  kResetCode = 34,
  kPgnstatCode = 35,
  kDebugEpdCode = 36,
  kEpdtestCode = 41,
  kStudyepdCode = 42,
  kAutotestCode = 43,
  kBuildtestCode = 44,
  kAutotestFullCode = 45,
};

}  // namespace velmora
