#include "core/ui/DialogFont.h"

#include "core/FontSubstituting.h"
#include "core/ui/QtText.h"

#include <QVariant>
#include <QWidget>

namespace korvane {

namespace {

void Apply(QObject* object, const QString& family) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        const QVariant tag = widget->property("Tag");
        if (tag.isValid() && tag.toInt() == KeepOwnFontTag) {
            // Pin the current font so the parent's new font does not flow into it.
            widget->setFont(widget->font());
        } else {
            QFont font = widget->font();
            font.setFamily(family);
            widget->setFont(font);
        }
    }
    for (QObject* child : object->children())
        Apply(child, family);
}

} // namespace

void SetFontRecursive(QObject* root, const std::string& logicalName) {
    if (root)
        Apply(root, ToQ(FontSubstitutingHolder().GetFontName(logicalName)));
}

void ApplyDialogFont(QObject* root) {
    SetFontRecursive(root, "KOArial");
}

} // namespace korvane
