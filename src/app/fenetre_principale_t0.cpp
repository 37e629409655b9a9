// SPDX-License-Identifier: GPL-3.0-or-later
// t0 marked afterwards on a test that no acquisition runs (a file opened or replayed, an
// acquisition stopped before t0 was pressed): a right click on the plot at the injection marks t0
// at that point once the operator confirms, or at a date and time typed in. Marking it again
// moves it.

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "acquisition/t0_apres_coup.h"
#include "app/fenetre_principale.h"
#include "app/vue_image.h"
#include "trace/rendu_courbes.h"
#include "util/cp1252.h"
#include "util/instants.h"
#include "util/regional.h"

namespace {

const QString format_heure_t0 = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The instant of the first point that has one (instants::aucun when none has).
qint64 premier_instant(const TStock_mesures& stock) {
    for (std::int32_t n = 1; n <= stock.nb_mesures; ++n)
        if (stock.point(n).instant != instants::aucun) return stock.point(n).instant;
    return instants::aucun;
}

// "point 100 : 01/05/2024 14:03:20 (00:01:39 après le premier point)": the time as column 1
// shows it, and how far into the test.
QString description_point(const TStock_mesures& stock, std::int32_t k) {
    const TMesure& point = stock.point(k);
    QString texte = QStringLiteral("point %1 : %2").arg(k).arg(depuis_1252(point.texte_heure()));
    const qint64 debut = premier_instant(stock);
    if (point.instant != instants::aucun && debut != instants::aucun)
        texte += QStringLiteral("   (%1 après le premier point)")
                     .arg(QString::fromLatin1(instants::duree_hms((point.instant - debut) / 1000)));
    return texte;
}

// The wait cursor while the rows are written again (a long test has millions of them).
class TCurseur_attente_t0 {
public:
    TCurseur_attente_t0() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCurseur_attente_t0() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TForm1::connecte_t0_apres_coup() {
    ImageA->clic_droit = [this](const QPoint& position) { clic_droit_courbes(position); };
    ImageA->bulle = [this](const QPoint& position) { return bulle_courbes(position); };
}

std::int32_t TForm1::point_sous_pixel(int x) const {
    // The bitmap as last drawn: the plot's own mapping of indices to columns.
    return point_au_pixel(ImageA->image.width(), programme.etat.vue.premier_trace,
                          programme.etat.vue.dernier_trace, programme.stock.nb_mesures, x);
}

QString TForm1::bulle_courbes(const QPoint& position) const {
    const std::int32_t k = point_sous_pixel(position.x());
    if (k < 1) return QString();
    const TMesure& point = programme.stock.point(k);
    QString texte = description_point(programme.stock, k);
    if (std::isfinite(point.grandeur1))
        texte += QStringLiteral("\n%1 %2").arg(regional::format_general(point.grandeur1),
                                               depuis_1252(programme.etat.format.prefixe_initial +
                                                           programme.multimetre_actif.unite[1]));
    if (!programme.etat.boucle_active)
        texte += QStringLiteral("\nclic droit : marquer t0 (l'injection) à ce point");
    return texte;
}

void TForm1::clic_droit_courbes(const QPoint& position) {
    if (programme.etat.boucle_active) {
        // Told where the click was, without a box that would wait for a click while the points
        // come.
        ImageA->montre_bulle(
            position, QStringLiteral("t0 ne peut pas être déplacé pendant une acquisition.\n"
                                     "Pendant la ligne de base, le bouton du panneau vert le "
                                     "marque ; l'acquisition arrêtée, un clic droit ici."));
        return;
    }
    const std::int32_t k = point_sous_pixel(position.x());
    if (k < 1) return;
    // The question opens once the click is over: a dialog inside the mouse event would outlive
    // the event's receiver.
    QMetaObject::invokeMethod(
        this, [this, k] { propose_t0_au_point(k); }, Qt::QueuedConnection);
}

void TForm1::propose_t0_au_point(std::int32_t k) {
    // Something may have started or been loaded since the click.
    if (programme.etat.boucle_active || k < 1 || k > programme.stock.nb_mesures) return;
    QString texte =
        QStringLiteral(" Marquer t0 (l'injection) à l'heure du point n° %1 ?\n\n ").arg(k) +
        description_point(programme.stock, k) +
        QStringLiteral("\n\n La ligne de base finit à ce point (moyenne des 100 points jusqu'à "
                       "lui),\n le traçage commence au point suivant.");
    if (programme.etat.t0_marque() && programme.etat.heure_t0.isValid())
        texte += QStringLiteral("\n\n t0 est marqué à %1 : il sera déplacé.")
                     .arg(programme.etat.heure_t0.toLocalTime().toString(format_heure_t0));
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Probelog"), texte,
                      QMessageBox::Yes | QMessageBox::No, this);
    boite.setObjectName(QStringLiteral("question_t0"));
    QAbstractButton* autre_heure =
        boite.addButton(QStringLiteral("Date et heure..."), QMessageBox::ActionRole);
    autre_heure->setObjectName(QStringLiteral("bouton_heure_t0"));
    autre_heure->setToolTip(QStringLiteral("marquer t0 à une date et une heure tapées"));
    boite.setDefaultButton(QMessageBox::Yes);
    boite.setEscapeButton(QMessageBox::No);
    boite.exec();
    if (boite.clickedButton() == autre_heure) {
        demande_heure_t0(k);
        return;
    }
    if (boite.standardButton(boite.clickedButton()) != QMessageBox::Yes) return;
    QString erreur;
    bool marque = false;
    {
        TCurseur_attente_t0 attente;
        marque = marque_t0_au_point(programme, rapport(), k, erreur);
    }
    apres_marquage_t0(marque, erreur);
}

void TForm1::demande_heure_t0(std::int32_t k) {
    if (programme.etat.boucle_active || k < 1 || k > programme.stock.nb_mesures) return;
    QDialog dialogue(this);
    dialogue.setObjectName(QStringLiteral("dialogue_heure_t0"));
    dialogue.setWindowTitle(QStringLiteral("Marquer t0 à une date et heure"));
    auto* mise_en_page = new QVBoxLayout(&dialogue);
    mise_en_page->addWidget(new QLabel(
        QStringLiteral("Date et heure de l'injection, jj/mm/aaaa hh:mm:ss (heure locale, "
                       "comme la première colonne des fichiers) :")));
    auto* champ = new QDateTimeEdit;
    champ->setObjectName(QStringLiteral("DateTimeEdit_t0"));
    champ->setDisplayFormat(format_heure_t0);
    champ->setCalendarPopup(true);
    // From the point clicked: the operator corrects the time from there.
    const qint64 instant_point = programme.stock.point(k).instant;
    if (instant_point != instants::aucun)
        champ->setDateTime(QDateTime::fromMSecsSinceEpoch(instant_point));
    mise_en_page->addWidget(champ);
    auto* point = new QLabel;
    point->setObjectName(QStringLiteral("Label_point_t0"));
    mise_en_page->addWidget(point);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    mise_en_page->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);

    // Which points the typed time makes the tracing, as the operator types it.
    const auto montre_point = [this, champ, point] {
        const TStock_mesures& stock = programme.stock;
        const qint64 instant = lit_heure_t0(champ->text());
        const std::int32_t p = instant == instants::aucun ? -1 : point_a_l_instant(stock, instant);
        if (instant == instants::aucun)
            point->setText(QStringLiteral("pas une date et une heure"));
        else if (p < 0)
            point->setText(QStringLiteral("aucun point n'a d'heure lisible"));
        else if (p == 0)
            point->setText(
                QStringLiteral("avant le premier point : tous les points deviennent le traçage"));
        else if (p == stock.nb_mesures)
            point->setText(QStringLiteral("après le dernier point (n° %1) : aucun point de "
                                          "traçage")
                               .arg(p));
        else
            point->setText(QStringLiteral("dernier point de la ligne de base : ") +
                           description_point(stock, p));
    };
    connect(champ, &QDateTimeEdit::dateTimeChanged, &dialogue, montre_point);
    montre_point();
    if (dialogue.exec() != QDialog::Accepted) return;

    const qint64 instant = lit_heure_t0(champ->text());
    QString erreur;
    bool marque = false;
    if (instant == instants::aucun) {
        erreur = QStringLiteral("« %1 » n'est pas une date et une heure jj/mm/aaaa hh:mm:ss")
                     .arg(champ->text());
    } else {
        TCurseur_attente_t0 attente;
        marque = marque_t0_a_l_instant(programme, rapport(), instant, erreur);
    }
    apres_marquage_t0(marque, erreur);
}

void TForm1::apres_marquage_t0(bool marque, const QString& erreur) {
    if (!marque) {
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("t0 non marqué : ") + erreur);
        return;
    }
    // The rows were written again and the file on disk no longer holds them: "Stop + save"
    // writes them, as the exit does (and the opening of another file offers to).
    Button_stop->setEnabled(true);
}
