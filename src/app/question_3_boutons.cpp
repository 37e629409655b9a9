// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/question_3_boutons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Passes the three texts on as a list to the list constructor.
TQuestion_3_boutons::TQuestion_3_boutons(const QString& message, const QString& premier,
                                         const QString& second, const QString& troisieme,
                                         QWidget* parent)
    : TQuestion_3_boutons(message, QStringList{premier, second, troisieme}, parent) {}

TQuestion_3_boutons::TQuestion_3_boutons(const QString& message, const QStringList& textes,
                                         QWidget* parent)
    : QDialog(parent) {
    // Four texts or more give four buttons and further texts are ignored; fewer than three still
    // give three slots, whose missing texts read as empty, so those buttons are left out.
    const int nb_textes = textes.size() >= 4 ? 4 : 3;
    const int* const tailles = nb_textes == 4 ? largeurs_4 : largeurs;
    // Cancelling answers the number of slots: 3, or 4.
    annulation = nb_textes;
    reponse_ = annulation;
    setObjectName(QStringLiteral("question_3_boutons"));
    setWindowTitle(QStringLiteral(" P r o b e L O G "));
    setModal(true);
    // A frame with its close button only, as a message dialog has.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    const int marge = 8, icone = 32;
    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(icone, icone));
    image->setGeometry(marge, marge, icone, icone);

    auto* texte = new QLabel(message, this);
    texte->setObjectName(QStringLiteral("message"));
    texte->setTextFormat(Qt::PlainText);

    // The widest line: the pieces ended by a line feed (a last piece without one is not
    // measured), without their spaces at both ends.
    const QFontMetrics mesure(texte->font());
    int plus_large = 0;
    const QStringList morceaux = message.split(QLatin1Char('\n'));
    // The last piece is skipped: "Un\nDeux" measures "Un" only.
    for (qsizetype i = 0; i + 1 < morceaux.size(); ++i)
        plus_large = qMax(plus_large, mesure.horizontalAdvance(morceaux.at(i).trimmed()));

    // The first button always counts; a later one counts only when its text is not empty.
    int somme = 0, nombre = 0;
    for (int k = 0; k < nb_textes; ++k)
        if (k == 0 || !textes.value(k).isEmpty()) {
            somme += tailles[k];
            ++nombre;
        }
    // With all three buttons: somme 520, so the width is 550 unless the widest line plus 100 is
    // more.
    const int largeur = qMax(somme + 30, plus_large + 100);

    const int gauche_texte = marge + icone + 16;
    // No wrapping flag is given: this measures the height of the message's lines, and the 100000
    // only leaves room for them.
    const QRect place = mesure.boundingRect(QRect(0, 0, largeur - gauche_texte - marge, 100000),
                                            Qt::AlignLeft | Qt::TextExpandTabs, message);
    texte->setGeometry(gauche_texte, marge, largeur - gauche_texte - marge,
                       qMax(place.height(), icone));
    const int hauteur_bouton = 25;
    // The client height of the message and its row of buttons, then 20 pixels more.
    const int hauteur = marge + qMax(place.height(), icone) + 16 + hauteur_bouton + marge + 20;
    // With a message 16 pixels high: hauteur = 8 + 32 + 16 + 25 + 8 + 20 = 109, so the buttons
    // start at y = 59.
    const int y = hauteur - 50;

    // The free width shared evenly before and between the buttons: (width - 520) / 4 with all
    // three, a single button centred.
    const int ecart = (largeur - somme) / (nombre + 1);
    // Width 550 and three buttons: ecart = 30 / 4 = 7, so the buttons start at 7, 184 and 401, and
    // the last one ends 9 pixels from the right edge.
    int x = nombre == 1 ? (largeur - tailles[0]) / 2 : ecart;
    for (int k = 0; k < nb_textes; ++k) {
        if (k > 0 && textes.value(k).isEmpty()) continue;
        auto* b = new QPushButton(textes.value(k), this);
        b->setObjectName(QStringLiteral("bouton%1").arg(k + 1));
        // Enter presses no button merely because it holds the focus.
        b->setAutoDefault(false);
        b->setGeometry(x, y, tailles[k], hauteur_bouton);
        x += tailles[k] + ecart;
        // The slots of skipped buttons stay null, so bouton() returns null for them.
        boutons[k] = b;
        connect(b, &QPushButton::clicked, this, [this, k] {
            // The answer is the button's number, counted from 1, whatever buttons were skipped
            // before it.
            reponse_ = k + 1;
            accept();
        });
    }
    setFixedSize(largeur, hauteur);
    // Centred on the screen.
    if (const QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - QPoint(largeur / 2, hauteur / 2));
}

// Esc and the frame's close button both come here and give the cancel answer.
void TQuestion_3_boutons::reject() {
    reponse_ = annulation;
    QDialog::reject();
}

int question_3_boutons(QWidget* parent, const QString& message, const QString& premier,
                       const QString& second, const QString& troisieme) {
    // exec() blocks until an answer is given; the dialog lives on the stack only until the answer
    // is read.
    TQuestion_3_boutons question(message, premier, second, troisieme, parent);
    question.exec();
    return question.reponse();
}

int question_4_boutons(QWidget* parent, const QString& message, const QStringList& textes) {
    TQuestion_3_boutons question(message, textes, parent);
    question.exec();
    return question.reponse();
}
