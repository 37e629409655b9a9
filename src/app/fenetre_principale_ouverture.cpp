// SPDX-License-Identifier: GPL-3.0-or-later
// Reopening files: a record file of this program is loaded into the store to be viewed and
// continued ("Continue"), an instrument's own log is replayed through the line loop.

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "acquisition/boucle_lignes.h"
#include "acquisition/chargement_enregistrement.h"
#include "app/dialogue_ouverture.h"
#include "app/fenetre_principale.h"
#include "app/question_3_boutons.h"
#include "graphes/fenetre_graphes.h"
#include "session/session.h"
#include "util/cp1252.h"

namespace {

// Beyond this many lines the list shown beside a question holds the beginning of the file only:
// enough to tell its kind, and a list of millions of lines would take seconds to fill.
constexpr int nb_lignes_memo3 = 20000;

// The button follows "Start (base)": a file can be opened whenever an acquisition can be
// started, that is when none runs (link test, baseline and tracing disable Start).
class TSuivi_start : public QObject {
public:
    TSuivi_start(QWidget* start, QWidget* ouvrir) : QObject(start), ouvrir(ouvrir) {}
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange)
            ouvrir->setEnabled(static_cast<QWidget*>(objet)->isEnabled());
        return false;
    }

private:
    QWidget* ouvrir;
};

// The wait cursor for the time of a load or a replay, whatever way it ends.
class TCurseur_attente {
public:
    TCurseur_attente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCurseur_attente() { QApplication::restoreOverrideCursor(); }
};

QColor couleur_texte(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

void colore(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    l->repaint();
}

// The progress of reading a file, then of loading it: shown after a second. It is no modal
// dialog (a modal one turns the event loop inside each new value, under the very step that
// updates it); the main window's input is held back instead while a file is opened, so that
// another action cannot start meanwhile. Its first half is the reading, its second half the
// loading.
void prepare_progression(QProgressDialog& progression, const QString& nom) {
    progression.setObjectName(QStringLiteral("progression_ouverture"));
    progression.setWindowTitle(QStringLiteral("Probelog"));
    progression.setLabelText(QStringLiteral("Lecture de ") + nom);
    progression.setCancelButtonText(QStringLiteral("Annuler"));
    progression.setRange(0, 2000);
    progression.setWindowModality(Qt::NonModal);
    progression.setMinimumDuration(1000);
    progression.setAutoReset(false);
    progression.setAutoClose(false);
    progression.setValue(0);
}

// `fait` of `total` in the given half.
void avance(QProgressDialog& progression, int moitie, qint64 fait, qint64 total) {
    const int valeur = moitie * 1000 + int(total > 0 ? fait * 1000 / total : 1000);
    if (valeur != progression.value()) progression.setValue(valeur);
}

// Holds back the keys, clicks and drops meant for one window (and the widgets in it).
class TSaisie_retenue : public QObject {
public:
    explicit TSaisie_retenue(QWidget* fenetre) : fenetre(fenetre) {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* objet, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            const auto* w = qobject_cast<const QWidget*>(objet);
            return w && w->window() == fenetre;
        }
        default:
            return false;
        }
    }

private:
    QWidget* fenetre;
};

// A piece of the file per turn of the event loop.
constexpr qint64 taille_morceau = 1 << 20;
// Work done per turn while rows are loaded, and rows between two looks at the clock.
constexpr qint64 duree_tranche_ms = 20;
constexpr qint64 rangees_par_pas = 4096;

} // namespace

void TForm1::connecte_ouverture() {
    Button_open_file->setToolTip(
        QStringLiteral(" permet de visualiser un fichier existant ou de le  compléter   "));
    Button_open_file->setEnabled(Button_START->isEnabled());
    Button_START->installEventFilter(new TSuivi_start(Button_START, Button_open_file));
    connect(Button_open_file, &QPushButton::clicked, this, [this] { Button_open_fileClick(); });

    // The expected number of blocks of a replay, beside the point count.
    Label_nmax_nf = new QLabel(QStringLiteral("=> nmax"), this);
    Label_nmax_nf->setObjectName(QStringLiteral("Label_nmax_nf"));
    Label_nmax_nf->setFont(Label_n->font());
    Label_nmax_nf->setGeometry(Label_n->x() + 130, Label_n->y(), 200, Label_n->height());
    Label_nmax_nf->hide();

    // The lines of the file are shown beside the questions, over the window.
    Memo3->setParent(this);
    Memo3->setReadOnly(true);
    Memo3->hide();
    setAcceptDrops(true);
}

void TForm1::Button_open_fileClick() {
    const int genre = question_4_boutons(
        this,
        QStringLiteral("\n ____________________________  Ouverture de fichiers textes "
                       "______________________________________________ \n\n3 options \n\n"),
        {QStringLiteral(" fichier ProbeLOG "), QStringLiteral(" fichier d'acquisition AUTOmatique"),
         QStringLiteral(" fichier d'enregistreur (CSV)"), QStringLiteral("Annuler")});
    if (genre < 1 || genre > 3) return;
    const QString titre = genre == 1 ? QStringLiteral("Ouverture d'un fichier ProbeLOG")
                          : genre == 2
                              ? QStringLiteral("Ouverture d'un fichier d'acquisition AUTOmatique")
                              : QStringLiteral("Ouverture d'un fichier d'enregistreur (CSV)");
    const QString chemin =
        choix_fichier
            ? choix_fichier(titre, filtre_ouverture(genre))
            : choisit_fichier_texte(this, titre, programme.reglages.repertoire_travail, genre);
    if (chemin.isEmpty()) return;
    ouvre_fichier(chemin, genre);
}

bool TForm1::propose_sauvegarde_avant(const QString& nom) {
    // The file replaces the points and the decoded lines: ones not yet saved (a link test, a
    // replay) are offered a save first.
    const TListe_lignes& en_memoire = programme.lignes.parametres;
    if (!en_memoire.isEmpty() &&
        en_memoire.size() - 1 != programme.enregistrement.nb_enreg_sauves) {
        const auto reponse = QMessageBox::question(
            this, QStringLiteral("Probelog"),
            QStringLiteral(" Les %1 mesures en mémoire ne sont pas enregistrées.\n\n Les "
                           "enregistrer avant d'ouvrir <%2> ?")
                .arg(programme.stock.nb_mesures)
                .arg(nom),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (reponse == QMessageBox::Cancel || reponse == QMessageBox::NoButton) return false;
        if (reponse == QMessageBox::Yes) enregistrer_donnees();
    }
    return true;
}

// A file being opened. Nothing of the program changes until the file is read whole.
struct TForm1::TChargement {
    TChargement(TForm1* fenetre, const QString& chemin, int genre)
        : chemin(chemin), nom(QFileInfo(chemin).fileName()), genre(genre), fichier(chemin),
          progression(fenetre), retenue(fenetre) {}

    const QString chemin, nom;
    const int genre;
    QFile fichier;
    QByteArray contenu;
    qint64 taille = 0;
    QProgressDialog progression;
    // Each turn of the event loop a piece is read or a block of rows loaded.
    QTimer tranches;
    TSaisie_retenue retenue;
    bool start_actif = false;
    // The rows being loaded, once the file is read.
    std::unique_ptr<TLecteur_enregistrement> lecteur;
    std::optional<TCurseur_attente> attente;
};

void TForm1::TFin_chargement::operator()(TChargement* c) const {
    delete c;
}

void TForm1::ouvre_fichier(const QString& chemin, int genre) {
    if (chargement) return;
    if (genre == 3) {
        importe_export_enregistreur(chemin);
        return;
    }
    const QString nom = QFileInfo(chemin).fileName();
    if (!propose_sauvegarde_avant(nom)) return;
    chargement.reset(new TChargement(this, chemin, genre));
    TChargement& c = *chargement;
    prepare_progression(c.progression, nom);
    if (!c.fichier.open(QIODevice::ReadOnly)) {
        chargement.reset();
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin));
        emit chargement_fini();
        return;
    }
    c.taille = c.fichier.size();
    if (c.taille > 0) c.contenu.reserve(c.taille);
    // No acquisition and no other file while this one is opened.
    c.start_actif = Button_START->isEnabled();
    Button_START->setEnabled(false);
    connect(&c.progression, &QProgressDialog::canceled, this, [this] {
        // Abandoned: no step more; the dialog is let go once its button has been answered.
        chargement->tranches.stop();
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The file's name stays, in its usual colour; nothing was loaded.
                if (chargement && chargement->lecteur) colore(Label22, couleur_texte(Label19));
                termine_chargement();
            },
            Qt::QueuedConnection);
    });
    connect(&c.tranches, &QTimer::timeout, this, [this] { tranche_chargement(); });
    c.tranches.start(0);
}

void TForm1::tranche_chargement() {
    TChargement& c = *chargement;
    if (c.lecteur) {
        QElapsedTimer chrono;
        chrono.start();
        while (!c.lecteur->avance(rangees_par_pas))
            if (chrono.elapsed() >= duree_tranche_ms) {
                avance(c.progression, 1, c.lecteur->faites(), c.lecteur->total());
                return;
            }
        fin_analyse();
        return;
    }
    const QByteArray lu = c.fichier.read(taille_morceau);
    if (!lu.isEmpty()) {
        c.contenu += lu;
        avance(c.progression, 0, c.contenu.size(), c.taille);
        return;
    }
    if (c.fichier.error() && !c.fichier.atEnd()) {
        c.tranches.stop();
        c.progression.reset();
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Impossible d'ouvrir le fichier %1").arg(c.chemin));
        termine_chargement();
        return;
    }
    fin_lecture();
}

void TForm1::fin_lecture() {
    TChargement& c = *chargement;
    // The questions below wait for the operator: no step meanwhile.
    c.tranches.stop();
    QList<QByteArray> lignes;
    {
        TCurseur_attente attente;
        lignes = decoupe_lignes(c.contenu);
        c.contenu = QByteArray();
    }
    Memo3->setGeometry(Edit_y1_graduation->x(), 40, width() - Edit_y1_graduation->x() - 50, 345);
    const QByteArray& repere = programme.multimetre_actif.fin_de_bloc;
    const int longueur = longueur_bloc(lignes, repere);
    const QString nom = c.nom;

    // The other kind than asked: the operator sees the file's lines and decides.
    const auto confirme = [&](const QString& question) {
        c.progression.reset();
        montre_memo3(lignes);
        const bool oui = QMessageBox::question(this, QStringLiteral("Probelog"), question,
                                               QMessageBox::Yes | QMessageBox::No |
                                                   QMessageBox::Cancel) == QMessageBox::Yes;
        Memo3->hide();
        return oui;
    };
    // An instrument's log is replayed by the session once the opening is over.
    const auto relit = [&] {
        termine_chargement();
        relit_fichier_auto(nom, lignes, longueur);
    };
    if (c.genre == 1) {
        if (longueur == 0)
            charge_fichier_enregistrement(std::move(lignes));
        else if (confirme(QStringLiteral(" problème avec le fichier <") + nom +
                          QStringLiteral(">\n\n il semble que c'est un fichier d'acquisition "
                                         "Automatique du multimètre  \n\n le traiter ainsi ?\n\n"
                                         " longueur d'un bloc = ") +
                          QString::number(longueur)))
            relit();
        else
            termine_chargement();
    } else {
        if (longueur != 0)
            relit();
        else if (confirme(QStringLiteral(" Aucun bloc détecté avec le repère fin de bloc <") +
                          depuis_1252(repere) + QStringLiteral("> dans le fichier <") + nom +
                          QStringLiteral(">\n\n il semble que c'est un fichier ProbeLOG  "
                                         "(vérifier ce repère dans les paramètres)\n\n Traiter "
                                         "comme un fichier ProbeLOG ?\n\n")))
            charge_fichier_enregistrement(std::move(lignes));
        else
            termine_chargement();
    }
}

void TForm1::termine_chargement() {
    if (!chargement) return;
    Button_START->setEnabled(chargement->start_actif);
    chargement.reset();
    emit chargement_fini();
}

void TForm1::montre_memo3(const QList<QByteArray>& lignes) {
    QString texte;
    const qsizetype nombre = qMin<qsizetype>(lignes.size(), nb_lignes_memo3);
    for (qsizetype k = 0; k < nombre; ++k) {
        texte += depuis_1252(lignes.at(k));
        texte += QLatin1Char('\n');
    }
    if (nombre < lignes.size())
        texte += QStringLiteral("… (%1 lignes en tout)\n").arg(lignes.size());
    Memo3->setPlainText(texte);
    Memo3->show();
    Memo3->raise();
}

void TForm1::charge_fichier_enregistrement(QList<QByteArray> lignes) {
    TChargement& c = *chargement;
    c.attente.emplace();
    Label22->setText(c.nom);
    colore(Label22, couleur_texte(CheckBox_y2));
    c.lecteur = std::make_unique<TLecteur_enregistrement>(std::move(lignes));
    c.tranches.start(0);
}

void TForm1::fin_analyse() {
    TChargement& c = *chargement;
    c.tranches.stop();
    c.progression.reset();
    if (!c.lecteur->lu()) {
        colore(Label22, couleur_texte(Label19));
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Fichier <") + c.nom + QStringLiteral("> : ") +
                                 c.lecteur->resultat().erreur +
                                 QStringLiteral("\n\nrien n'a été chargé."));
        termine_chargement();
        return;
    }
    TFichier_enregistrement fichier = std::move(c.lecteur->resultat());
    precise_t0_par_bilan(c.chemin, fichier);
    adopte_fichier_enregistrement(programme, rapport(), std::move(fichier), c.nom);
    if (form3) {
        // The four charts show the file's points, not an earlier test's.
        form3->reconstruit_graphes();
    }
    colore(Label22, couleur_texte(Label19));
    termine_chargement();
}

void TForm1::relit_fichier_auto(const QString& nom, const QList<QByteArray>& lignes, int longueur) {
    auto attente = std::make_shared<TCurseur_attente>();
    Label22->setText(nom);
    colore(Label22, couleur_texte(CheckBox_y2));
    QStringList texte;
    texte.reserve(lignes.size() + 1);
    for (const QByteArray& ligne : lignes)
        texte.append(depuis_1252(ligne));
    // The expected number of blocks ("fin" included in the count of lines).
    if (longueur > 0)
        Label_nmax_nf->setText(QStringLiteral("   => ") +
                               QString::number((texte.size() + 1) / longueur - 1));
    Label_nmax_nf->show();
    // No acquisition can start while the log is replayed.
    const bool start_actif = Button_START->isEnabled();
    Button_START->setEnabled(false);
    // The session replays it in slices; the window answers meanwhile.
    auto fin = std::make_shared<QMetaObject::Connection>();
    *fin = connect(session.get(), &TSession::terminee, this, [this, fin, attente, start_actif] {
        disconnect(*fin);
        Button_START->setEnabled(start_actif);
        Label_nmax_nf->hide();
        colore(Label22, couleur_texte(Label19));
    });
    session->rejoue(std::make_unique<TSource_lignes_relues>(std::move(texte), programme.etat));
}

void TForm1::dragEnterEvent(QDragEnterEvent* e) {
    if (Button_open_file->isEnabled() && e->mimeData()->hasUrls() &&
        e->mimeData()->urls().size() == 1 && e->mimeData()->urls().first().isLocalFile())
        e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e) {
    const QString chemin = e->mimeData()->urls().value(0).toLocalFile();
    e->acceptProposedAction();
    // After the drop has been answered: the questions are modal.
    if (!chemin.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, chemin] { ouvre_fichier(chemin, 1); }, Qt::QueuedConnection);
}
