#include "app/program.h"

namespace tarnov {

Program::Program() : panel(std::make_unique<MainPanel>()), popup(std::make_unique<PopupPanel>()) {}

Program::~Program() = default;

}  // namespace tarnov
