// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption the guide quotes « like this » (and every control name it writes `Button_X`)
// is in the program's windows: their texts, titles, tooltips, names, lists and column titles,
// the windows at rest, with a file opened, and the questions they ask on the way.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "acquisition/import_enregistreur.h"
#include "acquisition/journal_acquisition.h"
#include "app/apercu_import.h"
#include "app/fenetre_principale.h"
#include "app/question_3_boutons.h"
#include "app/vue_image.h"
#include "attente_chargement.h"
#include "graphes/fenetre_graphes.h"
#include "outils_tests.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fichiers_parametres.h"
#include "programme_demo.h"
#include "util/ecriture_sure.h"

namespace {

QString normalise(QString texte) {
    texte.replace(QLatin1Char('&'), QString());
    return texte.simplified();
}

// The texts of a window and of everything in it, hidden parts included (they show in other
// states).
void collecte(QWidget* fenetre, QSet<QString>& textes) {
    QList<QWidget*> widgets = fenetre->findChildren<QWidget*>();
    widgets.prepend(fenetre);
    for (QWidget* w : widgets) {
        textes << normalise(w->objectName()) << normalise(w->windowTitle())
               << normalise(w->toolTip());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) textes << normalise(b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) textes << normalise(l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) textes << normalise(g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            textes << normalise(e->text()) << normalise(e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                textes << normalise(c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c)
                textes << normalise(m->headerData(c, Qt::Horizontal).toString())
                       << normalise(m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
    }
    textes.remove(QString());
}

// « ... » and `Button_X`-like names of the guide, whitespace made single.
QStringList citations(const QString& texte, QStringList& noms) {
    QStringList c;
    static const QRegularExpression chevrons(QStringLiteral("«([^»]+)»"));
    for (auto m = chevrons.globalMatch(texte); m.hasNext();)
        c << normalise(m.next().captured(1));
    static const QRegularExpression nom(
        QStringLiteral("`((?:Button|CheckBox|Edit|Label|SpeedButton|Panel|Memo|RadioButton|"
                       "GroupBox|ComboBox)_\\w+)`"));
    for (auto m = nom.globalMatch(texte); m.hasNext();)
        noms << m.next().captured(1);
    return c;
}

// Captions the guide quotes that only a state of the windows beyond reach here shows.
const QStringList hors_fenetres_construites = {
    // "test COM" during a link test, which needs a running port.
    QStringLiteral("stop COM"),
};

class CitationsAide : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_demo_rapide(programme, reglages.path(), travail.path());
        programme.reglages.mode_demo = false;
        programme.reglages.nom_blocnote = "";
        programme.journal = std::make_shared<TJournal_acquisition>();
        enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), {});
        form1 = std::make_unique<TForm1>(programme);
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        form3 = std::make_unique<TForm3>(programme, form1.get());
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(form2.get(), form3.get());
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->resize(1366, 768);
        form1->show();
    }

    // Every modal question that comes meanwhile gives its texts, then its first answer (a file
    // opened as a ProbeLOG file) or its refusal.
    // Returns whether a question came.
    bool pendant(const std::function<void()>& geste, bool attend_question = false) {
        bool vue = false;
        QTimer reponses;
        QObject::connect(&reponses, &QTimer::timeout, [this, &vue] {
            QWidget* boite = QApplication::activeModalWidget();
            if (!boite) return;
            vue = true;
            collecte(boite, textes);
            if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite))
                q->bouton(1)->click();
            else if (auto* m = qobject_cast<QMessageBox*>(boite)) {
                if (QAbstractButton* non = m->button(QMessageBox::No))
                    non->click();
                else
                    m->accept();
            } else if (auto* d = qobject_cast<QDialog*>(boite))
                d->reject();
        });
        reponses.start(10);
        geste();
        if (attend_question) vue = QTest::qWaitFor([&vue] { return vue; }, 5000);
        reponses.stop();
        return vue;
    }

    QTemporaryDir reglages, travail;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    QSet<QString> textes;
};

TEST_F(CitationsAide, ChaqueLegendeCiteeEstDansLesFenetres) {
    for (QWidget* f : std::initializer_list<QWidget*>{form1.get(), form2.get(), form3.get()})
        collecte(f, textes);
    // A test opened: "Continue", and the question of the file's kind on the way.
    QByteArray texte = "Forage1-heure-WTW3430\tn\theure\theure-tra\xE7"
                       "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature\r\n";
    for (int n = 1; n <= 120; ++n)
        texte += "05/05/2024 10:" + QByteArray::number(10 + n / 60) + ':' +
                 QByteArray::number(10 + n % 50) + '\t' + QByteArray::number(n) +
                 "\t10:00:00\t\t " + QByteArray::number(400 + (n > 60 ? n : 0)) + ",0\t11,4\r\n";
    const QString chemin = travail.filePath(QStringLiteral("essai.txt"));
    ASSERT_TRUE(ecrit_fichier(chemin, texte));
    form1->choix_fichier = [&chemin](const QString&, const QString&) { return chemin; };
    pendant([this] {
        form1->Button_open_file->click();
        attend_fin_chargement(*form1);
    });
    ASSERT_EQ(programme.stock.nb_mesures, 120);
    collecte(form1.get(), textes);
    // A right click on the curve of an opened test: the question of t0 afterwards.
    auto* courbe = form1->findChild<TVue_image*>(QStringLiteral("ImageA"));
    ASSERT_NE(courbe, nullptr);
    EXPECT_TRUE(pendant(
        [courbe] { courbe->clic_droit(QPoint(courbe->width() / 2, courbe->height() / 2)); }, true));
    // The preview of a logger's export.
    TApercu_import apercu(
        QStringLiteral("export.csv"),
        {QStringLiteral("Date;Cond;Temp"), QStringLiteral("14/05/2024 10:00:00;412;11")},
        TFormat_enregistreur{}, QString());
    collecte(&apercu, textes);

    QStringList noms;
    const QStringList cites =
        citations(QString::fromUtf8(lit_fichier(chemin_source("doc/aide_probelog.md"))), noms);
    ASSERT_GT(cites.size(), 50);
    for (const QString& c : cites) {
        if (hors_fenetres_construites.contains(c)) continue;
        // A short caption ("X", "?") must be a whole text; a longer one may be part of one (a
        // label that goes on after it).
        const bool trouvee =
            textes.contains(c) ||
            (c.size() > 2 && std::any_of(textes.begin(), textes.end(),
                                         [&c](const QString& t) { return t.contains(c); }));
        EXPECT_TRUE(trouvee) << "« " << c.toStdString() << " » n'est dans aucune fenêtre";
    }
    for (const QString& n : noms)
        EXPECT_TRUE(textes.contains(n)) << n.toStdString() << " n'est pas un contrôle";
}

} // namespace
