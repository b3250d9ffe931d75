#pragma once

class QPushButton;

// A one-colour icon (a glyph) on a filled push button that would hardly
// show on the fill (a contrast under 3:1, the least for a picture that says
// something) is drawn in the button's text colour, as its text is: a dark
// paper clip on the red button becomes white. Icons of several colours, and
// buttons without a fill of their own, keep theirs.
// The theme's size filter (TextSizes) does it for every push button when it
// shows; a button whose icon or colours change later is fitted again at its
// next showing.
//
//     IconFill::fit(button);
namespace IconFill {

void fit(QPushButton *button);

} // namespace IconFill
