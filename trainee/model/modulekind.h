// The kinds of module the exercise window serves, named for what they ask,
// and the few ways in which they differ. A module's number (modnum) gives its
// kind: 1 to 6 are built in, 7 and up are the teachers' tests found at
// start-up. Standard C++ only.
#pragma once

namespace trainee {

enum class ModuleKind {
  None,             // no module chosen
  CountingDrops,    // 1: count the burette's drops for a minute
  SettingFlowRate,  // 2: drag the scroll bar to the asked rate, then Accept
  DropRates,        // 3: calculate a drop rate; the burette drips it afterwards
  Tablets,          // 4: drawn from the drug database
  Metric,           // 5: metric conversions
  Fluids,           // 6: drawn from the drug database
  Test,             // 7 and up: a teacher's test, read from its file
};

constexpr ModuleKind modulekind(int modnum) {
  if (modnum >= 7) return ModuleKind::Test;
  if (modnum < 1) return ModuleKind::None;
  return static_cast<ModuleKind>(modnum);
}

constexpr bool istest(ModuleKind k) { return k == ModuleKind::Test; }
// The built-in modules whose questions name a drug of the database.
constexpr bool isdrugmodule(ModuleKind k) { return k == ModuleKind::Tablets || k == ModuleKind::Fluids; }
// The modules that show the burette.
constexpr bool isburette(ModuleKind k) {
  return k == ModuleKind::CountingDrops || k == ModuleKind::SettingFlowRate || k == ModuleKind::DropRates;
}
// The burette modules whose burette drips on between questions.
constexpr bool keepsdripping(ModuleKind k) {
  return k == ModuleKind::CountingDrops || k == ModuleKind::SettingFlowRate;
}
// Every module but setting the flow rate takes its answer typed into the
// answer box (and so offers the calculator).
constexpr bool typesanswer(ModuleKind k) { return k != ModuleKind::SettingFlowRate; }

}  // namespace trainee
