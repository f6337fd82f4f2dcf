#include "app/DataFolder.h"

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

bool HoldsConfig(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / "game.config", error);
}

}  // namespace

fs::path ChooseDataFolder(const fs::path& workingFolder, const fs::path& programFolder,
                          const std::string& dataFromProgram) {
  if (HoldsConfig(workingFolder)) return workingFolder;
  if (!programFolder.empty()) {
    const fs::path installed = programFolder / dataFromProgram;
    if (HoldsConfig(installed)) return installed;
  }
  return workingFolder;
}

void EnterDataFolder(const std::string& dataFromProgram) {
  std::error_code error;
  const fs::path working = fs::current_path(error);
  if (error) return;
  const fs::path chosen = ChooseDataFolder(working, platform::ProgramFolder(), dataFromProgram);
  if (chosen != working) fs::current_path(chosen, error);
}
