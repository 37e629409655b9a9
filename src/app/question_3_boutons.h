// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;

// A modal question with up to three buttons, captioned " P r o b e L O G ", centred on the
// screen: the message beside the question icon, the buttons on one row 50 pixels above the
// bottom, 170, 210 and 140 pixels wide (the second and third only when their text is not empty),
// evenly spaced. Closing it by its frame or with Esc cancels: it answers 3, what "Annuler" (the
// third button of its use) answers. With a fourth text the row holds four buttons, 170, 210, 210
// and 140 pixels wide, and cancelling answers 4, the last one ("Annuler" again).
class TQuestion_3_boutons : public QDialog {
    Q_OBJECT
public:
    TQuestion_3_boutons(const QString& message, const QString& premier, const QString& second,
                        const QString& troisieme, QWidget* parent = nullptr);
    TQuestion_3_boutons(const QString& message, const QStringList& textes,
                        QWidget* parent = nullptr);
    // 1, 2, 3 (or 4) once answered.
    int reponse() const { return reponse_; }
    QPushButton* bouton(int numero) const { return boutons[numero - 1]; }

    static constexpr int largeurs[3] = {170, 210, 140};
    static constexpr int largeurs_4[4] = {170, 210, 210, 140};

protected:
    void reject() override;

private:
    int reponse_ = 3;
    int annulation = 3;
    QPushButton* boutons[4] = {};
};

// Asks the question and waits for the answer: 1, 2 or 3.
int question_3_boutons(QWidget* parent, const QString& message, const QString& premier,
                       const QString& second, const QString& troisieme);
// The same with four buttons: 1 to 4, 4 when cancelled.
int question_4_boutons(QWidget* parent, const QString& message, const QStringList& textes);
