#pragma once
// The engine's version, as its banner, "id name", file names and reports
// show it.
namespace mq {

inline constexpr char kVersion[] = "1.052";

}  // namespace mq
