#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace vantle {

// The "< Back", "Next >" and "Cancel" row at the foot of the program's wizards; Next is the
// default button and Cancel closes the wizard as cancelled.
struct WizardButtons {
    QPushButton* back;
    QPushButton* next;
    QPushButton* cancel;
};

inline WizardButtons AddWizardButtons(QDialog* wizard, QBoxLayout* layout) {
    WizardButtons b{new QPushButton("< &Back", wizard), new QPushButton("&Next >", wizard),
                    new QPushButton("&Cancel", wizard)};
    b.next->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(b.back);
    row->addWidget(b.next);
    row->addSpacing(12);
    row->addWidget(b.cancel);
    layout->addLayout(row);
    QObject::connect(b.cancel, &QPushButton::clicked, wizard, &QDialog::reject);
    return b;
}

}  // namespace vantle
