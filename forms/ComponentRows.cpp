/*
 * Turns table rows into child controls of a panel. Each builder creates the control under the
 * given parent, which then owns it, and copies the row's fields into it; dials and sliders share
 * Range for their limits.
 */
#include "ComponentRows.h"

#include "CaptionLabel.h"
#include "controls/AbDial.h"
#include "controls/AbHSlider.h"
#include "controls/AbRockerSwitch.h"

namespace {

// The object name is the key by which CentreAll finds the control later.
void Place(QWidget& control, const char* name, const QRect& place) {
    control.setObjectName(QString::fromUtf8(name));
    control.setGeometry(place);
}

// The digital range and the labelled one start alike but may end apart: a dial from 0 to 127 with
// the default scale is labelled 0 to 100.
TSignalSettings Range(int from, int to, double valueTo) {
    TSignalSettings range;
    range.DigitalFrom = from;
    range.DigitalTo = to;
    range.ValueFrom = from;
    range.ValueTo = valueTo;
    return range;
}

} // namespace

TAbDial* BuildDial(QWidget* parent, const TDialRow& row) {
    auto* dial = new TAbDial(parent);
    Place(*dial, row.Name, row.Place);
    // The range goes in before the design value, so that SetDigit meets the row's limits and not
    // those of a new dial.
    dial->SetSignalSettings(Range(row.From, row.To, row.Scale.ValueTo));
    dial->SetScaleSettings({row.Scale.Steps, row.Scale.SubSteps});
    dial->SetOptions(TAbDial::opScale | (row.Scale.Text ? TAbDial::opScaleText : 0u));
    dial->SetChangeLarge(row.ChangeLarge);
    dial->SetDigit(row.Design);
    return dial;
}

TAbHSlider* BuildSlider(QWidget* parent, const TSliderRow& row) {
    auto* slider = new TAbHSlider(parent);
    Place(*slider, row.Name, row.Place);
    slider->SetSignalSettings(Range(row.From, row.To, row.To));
    slider->SetDigit(row.Design);
    slider->Tag = row.Tag;
    return slider;
}

TAbRockerSwitch* BuildRocker(QWidget* parent, const TRockerRow& row) {
    auto* rocker = new TAbRockerSwitch(parent);
    Place(*rocker, row.Name, row.Place);
    rocker->Tag = row.Tag;
    return rocker;
}

TCaptionLabel* BuildText(QWidget* parent, const TTextRow& row) {
    // No Place here: the label takes only a point, since it sizes itself to its text.
    return new TCaptionLabel(parent, QString::fromUtf8(row.Name), row.At,
                             QString::fromUtf8(row.Text));
}
