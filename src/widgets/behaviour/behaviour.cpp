#include "widgets/behaviour/behaviour.h"

#include "widgets/behaviour/button_keys.h"
#include "widgets/behaviour/dialog_place.h"
#include "widgets/behaviour/dialog_scrim.h"
#include "widgets/behaviour/focus_keeper.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/form_enter.h"
#include "widgets/behaviour/menu_place.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/behaviour/text_keys.h"
#include "widgets/behaviour/wheel_guard.h"
#include "widgets/behaviour/whole_rows.h"

namespace Behaviour {

void install()
{
    WheelGuard::install();
    WholeRows::install();
    MenuPlace::install();
    DialogScrim::install();
    // Before the focus mark: the mark sees a key first (filters installed
    // later run first) and knows it came from the keyboard when the Tab
    // chain moves the focus on it.
    TabChain::install();
    FocusMark::install();
    ButtonKeys::install();
    DialogPlace::install();
    FocusKeeper::install();
    OpeningFocus::install();
    FormEnter::install();
    TextKeys::install();
}

} // namespace Behaviour
