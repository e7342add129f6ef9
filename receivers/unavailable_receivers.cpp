/*
 * Builds the modal window shown in place of a receiver link: four centred labels, the first
 * carrying the notice, above an exit button that closes it through accept.
 */
#include "receivers/unavailable_receivers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "receivers/garmin_transfer.h"

UnavailableReceiver::UnavailableReceiver(QWidget* owner, const char* name, int caption) : QDialog(owner) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(garmin::Ui(caption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // By reference, so the new labels land in Label5 itself.
  for (auto& l : Label5) {
    l = new QLabel(this);
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  }
  Label5[0]->setText(QStringLiteral("This receiver is not available in this version."));
  auto* exit = new QPushButton(garmin::Ui(140), this);
  exit->setObjectName(QStringLiteral("Command11"));
  layout->addWidget(exit);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}
