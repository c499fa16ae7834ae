#include "display/live_mode.h"

#include "app/program.h"

namespace tarnov {

void EnterLiveMode(Program& p)
{
    p.main().BTNVideo->setEnabled(false);
    p.main().BTNRun->setEnabled(false);
}

void LeaveLiveMode(Program& p)
{
    p.main().BTNVideo->setEnabled(true);
    p.main().BTNRun->setEnabled(true);
    p.main().BTNGroup3->setEnabled(true);
}

}  // namespace tarnov
