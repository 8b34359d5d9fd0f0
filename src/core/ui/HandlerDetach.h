#pragma once
#include <initializer_list>

class QObject;

namespace korvane {

// Qt takes a widget's children down after the widget's own destructor has run, and sends them
// enter, leave and focus events on the way. An owner whose event filters and handlers call its
// members therefore takes them off first thing in its destructor: `handler` stops filtering each
// of `watched` and loses its connections to their signals. Null entries are skipped.
void DetachHandler(QObject& handler, std::initializer_list<QObject*> watched);

} // namespace korvane
