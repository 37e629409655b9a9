// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "app/rapport_fenetres.h"

namespace {

// A window with the two memos the report writes into, and its report.
struct TFenetre_memos {
    QWidget fenetre;
    QPlainTextEdit* journal = new QPlainTextEdit(&fenetre);
    QPlainTextEdit* decodees = new QPlainTextEdit(&fenetre);
    int nb_retraces = 0;
    bool en_boucle = false;
    TRapport_fenetres rapport{&fenetre, [this] { ++nb_retraces; }};

    TFenetre_memos() {
        journal->setObjectName(QStringLiteral("Memo1"));
        decodees->setObjectName(QStringLiteral("Memo2"));
        rapport.boucle_active = [this] { return en_boucle; };
        rapport.relie_memos(journal, decodees);
    }
};

using TOperation = std::function<void(TRapport&)>;

TOperation decodee(const char* ligne) {
    return [ligne](TRapport& r) { r.ligne_decodee(QByteArray(ligne)); };
}
TOperation journal(const QString& ligne) {
    return [ligne](TRapport& r) { r.journal(ligne); };
}
std::vector<TOperation> decodees_numerotees(int nombre) {
    std::vector<TOperation> v;
    for (int i = 0; i < nombre; ++i)
        v.push_back([i](TRapport& r) { r.ligne_decodee(QByteArray::number(i)); });
    return v;
}
std::vector<TOperation> journal_numerote(int nombre) {
    std::vector<TOperation> v;
    for (int i = 0; i < nombre; ++i)
        v.push_back(journal(QStringLiteral("ligne ") + QString::number(i)));
    return v;
}

struct TCas_memos {
    const char* nom;
    std::vector<TOperation> operations;
};

} // namespace

// The lines held back during a loop, once shown, leave the memos as the same lines shown one by
// one would: the decoded memo keeps its latest lines, the journal memo is emptied past its
// limit, an erase or a text set in between keeps its place.
TEST(RapportFenetres, MemosRetenusPendantUneBoucleCommeLigneParLigne) {
    const std::vector<TCas_memos> cas = {
        {"lignes ordinaires", {decodee("a"), decodee("b"), journal("x"), decodee("c")}},
        {"lignes vides en tête d'un mémo vide",
         {decodee(""), decodee(""), decodee("a"), decodee(""), decodee("b"), journal(""),
          journal("x")}},
        {"saut de ligne dans une ligne", {decodee("a\nb"), decodee("c"), journal("x\ny")}},
        {"plus de lignes que le mémo n'en montre",
         decodees_numerotees(TRapport_fenetres::nb_lignes_affichees + 120)},
        {"journal vidé au-delà de sa limite", journal_numerote(250)},
        {"effacement entre deux lignes",
         {decodee("a"), decodee("b"), [](TRapport& r) { r.lignes_effacees(); }, decodee("c")}},
    };
    for (const TCas_memos& c : cas) {
        SCOPED_TRACE(c.nom);
        TFenetre_memos direct, retenu;
        retenu.en_boucle = true;
        // Shown at once the first time, held back the second: the memos are not empty then.
        for (int passe = 0; passe < 2; ++passe) {
            for (const TOperation& o : c.operations) {
                o(direct.rapport);
                o(retenu.rapport);
            }
            retenu.rapport.affiche_en_attente();
            EXPECT_EQ(retenu.decodees->toPlainText(), direct.decodees->toPlainText());
            EXPECT_EQ(retenu.decodees->blockCount(), direct.decodees->blockCount());
            EXPECT_EQ(retenu.journal->toPlainText(), direct.journal->toPlainText());
            EXPECT_EQ(retenu.journal->blockCount(), direct.journal->blockCount());
        }
    }
}

// During a loop, redraws asked at every point make one redraw, which comes by itself once the
// window handles its events, with the lines; outside a loop each request redraws at once.
TEST(RapportFenetres, RetracesRegroupesPendantUneBoucle) {
    TFenetre_memos f;
    f.rapport.retrace();
    EXPECT_EQ(f.nb_retraces, 1);

    f.en_boucle = true;
    for (int i = 0; i < 5; ++i) {
        f.rapport.ligne_decodee("a");
        f.rapport.retrace();
    }
    EXPECT_EQ(f.nb_retraces, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.nb_retraces == 2; }, 5000));
    EXPECT_EQ(f.decodees->blockCount(), 5);
    // And no other: a redraw that came again would show within a few of its periods.
    EXPECT_FALSE(QTest::qWaitFor([&] { return f.nb_retraces > 2; }, 100));
    EXPECT_EQ(f.nb_retraces, 2);

    // The loop asks for the last redraw and ends: it is made when shown at the end.
    f.rapport.retrace();
    f.rapport.affiche_en_attente();
    EXPECT_EQ(f.nb_retraces, 3);
    f.rapport.affiche_en_attente();
    EXPECT_EQ(f.nb_retraces, 3);
}
