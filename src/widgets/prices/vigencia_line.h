#pragma once

class QPushButton;

// The price dialogs' "valid from" line: the date as flat text with the
// calendar glyph at its end; clicking it opens the date picker.
QPushButton *vigenciaLine();
