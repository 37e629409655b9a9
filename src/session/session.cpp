// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include <QElapsedTimer>

#include "acquisition/boucle_caracteres.h"
#include "acquisition/boucle_lignes.h"
#include "acquisition/journal_acquisition.h"
#include "acquisition/lance_acquisition.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"
#include "serie/lecture_port.h"
#include "serie/ouverture_com.h"
#include "serie/reconnexion.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {
// A replay hands its lines in slices of about this long: the window keeps answering.
constexpr int tranche_relecture_ms = 20;
} // namespace

// The port reader's three signals and the four timers all lead into the session's handlers. The
// watch timer and the reconnection timer share periode_veille_ms.
TSession::TSession(TProgramme& programme, TRapport& rapport, QObject* parent)
    : QObject(parent), programme(programme), rapport(rapport),
      lecture(std::make_unique<TLecture_port>()) {
    connect(lecture.get(), &TLecture_port::ligne_recue, this, &TSession::sur_ligne);
    connect(lecture.get(), &TLecture_port::texte_recu, this, &TSession::sur_texte);
    connect(lecture.get(), &TLecture_port::perdu, this, &TSession::sur_perte);
    connect(&minuteur_demo, &QTimer::timeout, this, &TSession::sur_pas_demo);
    minuteur_veille.setInterval(periode_veille_ms);
    connect(&minuteur_veille, &QTimer::timeout, this, &TSession::sur_veille);
    minuteur_reconnexion.setInterval(periode_veille_ms);
    connect(&minuteur_reconnexion, &QTimer::timeout, this, &TSession::sur_essai_reconnexion);
    // With an interval of 0, a replay slice runs each time the event loop has nothing else to do,
    // so the window keeps answering between slices.
    minuteur_relecture.setInterval(0);
    connect(&minuteur_relecture, &QTimer::timeout, this, &TSession::sur_tranche_relecture);
}

TSession::~TSession() {
    // The program ends with the session: nothing is told any more.
    disconnect(this, nullptr, nullptr, nullptr);
    if (actif) termine();
}

TSession::TEtat TSession::etat() const {
    // The order decides which state wins: a replay is never shown as a wait, and a wait for the
    // instrument outranks a link test.
    if (!actif) return TEtat::repos;
    if (relit) return TEtat::relecture;
    if (reconnexion && reconnexion->en_attente()) return TEtat::attente_instrument;
    if (test) return TEtat::test_liaison;
    return programme.etat.t0_marque() ? TEtat::tracage : TEtat::ligne_de_base;
}

void TSession::annonce_etat() {
    const TEtat e = etat();
    // Only changes are emitted, so it can be called after every step.
    if (e == etat_annonce) return;
    etat_annonce = e;
    emit etat_change(e);
}

bool TSession::demarre() {
    return lance(false);
}

bool TSession::teste_liaison() {
    return lance(true);
}

bool TSession::lance(bool test_demande) {
    // A second start is refused while one runs. test is set before the opening so that etat()
    // reports a link test.
    if (actif) return false;
    test = test_demande;
    try {
        if (!ouvre_et_lit()) return false;
    } catch (const ErreurConversion& erreur) {
        // A number of the instrument description that cannot be read: the operator mends the
        // table; no acquisition runs on a half-read description.
        rapport.journal(QStringLiteral("  erreur : ") + erreur.message());
        rapport.message(erreur.message());
        return false;
    }
    // The watch timer starts only once the port, or the demonstration, is going.
    minuteur_veille.start();
    annonce_etat();
    return true;
}

bool TSession::ouvre_et_lit() {
    programme.etat.bloc_en_cours.clear();
    TCommandes commandes;
    commandes.annuler_couleur_visible = false;
    commandes.stop_actif = true;
    rapport.montre(commandes);
    // The active instrument as the table describes it now, shown in both windows.
    actualise_multimetre(programme, &rapport);
    // The header of the decoded lines names the instrument Label_multimetre now shows (not the
    // "DEMO" of an earlier demonstration, which the demonstration sets again itself).
    programme.reglages.nom_multimetre = programme.tableau.lit_cellule_active(titre::multimetre, 0);
    compose_config_com(programme, &rapport);
    const QString config = depuis_1252(programme.config_com);
    // A nonzero lecture_csv chooses the line reader; zero chooses the character reader.
    return programme.reglages.lecture_csv != 0 ? ouvre_lignes(config) : ouvre_caracteres(config);
}

bool TSession::ouvre_lignes(const QString& config) {
    const TReglages& reglages = programme.reglages;
    try {
        // The time-out is read before any port opens, so a setting that is not a number stops the
        // start while nothing is held.
        timeouts_com = en_entier(reglages.timeouts);
    } catch (const ErreurConversion& erreur) {
        rapport.journal(QStringLiteral(" Open ") + config + QStringLiteral("  erreur"));
        rapport.message(erreur.message());
        return false;
    }
    // A demonstration opens no port and always succeeds.
    const bool ok = reglages.mode_demo || ouvre_port(true);
    const QString ligne_journal = QStringLiteral(" Open ") + config +
                                  QStringLiteral(" timeouts = ") + QString::number(timeouts_com);
    if (!ok) {
        // Nothing would come: say so and start no acquisition.
        rapport.journal(ligne_journal + QStringLiteral("  erreur"));
        signale_echec_ouverture(rapport, programme.config_com, lecture->erreur());
        return false;
    }
    rapport.journal(ligne_journal);

    actif = true;
    relit = false;
    lecteur_lignes = std::make_unique<TLecteur_lignes>(programme, rapport);
    // There is no reconnection in demonstration mode, since there is no port to lose.
    if (!reglages.mode_demo) prepare_reconnexion(true);
    return true;
}

bool TSession::ouvre_port(bool lignes) {
    // The line mode hands over an unfinished line after timeouts_com + 1 ms of quiet, so a setting
    // of 10 gives 11 ms. The character mode uses silence_caracteres_ms.
    const bool ouvert =
        lignes
            // A line that does not end is handed over once the instrument has been quiet this
            // long.
            ? lecture->ouvre(programme.config_com, TLecture_port::TDecoupage::lignes,
                             timeouts_com + 1)
            : lecture->ouvre(programme.config_com, TLecture_port::TDecoupage::caracteres,
                             TLecture_port::silence_caracteres_ms);
    if (!ouvert) return false;
    // The line mode's modem lines are the settings' (RTS on keeps some instruments sending);
    // the character mode holds RTS on and DTR off whatever the settings.
    lecture->port().dtr(lignes && programme.reglages.dtr);
    lecture->port().rts(!lignes || programme.reglages.rts);
    return true;
}

void TSession::prepare_reconnexion(bool lignes) {
    // When the settings leave reconnection off, reconnexion stays empty, and a lost port ends the
    // acquisition in sur_perte.
    if (!programme.reconnexion) return;
    // A lost port is opened again as it was opened, modem lines included.
    reconnexion =
        std::make_unique<TReconnexion>(rapport, [this, lignes] { return ouvre_port(lignes); });
    reconnexion->chaque_seconde = [this] { affiche_horloges(programme, rapport); };
}

bool TSession::ouvre_caracteres(const QString& config) {
    const TReglages& reglages = programme.reglages;
    if (!reglages.mode_demo && !ouvre_port(false)) {
        rapport.journal(QStringLiteral(" _Open ") + config + QStringLiteral("  erreur"));
        signale_echec_ouverture(rapport, programme.config_com, lecture->erreur());
        return false;
    }
    rapport.journal(QStringLiteral(" _Open ") + config);
    actif = true;
    relit = false;
    lecteur_caracteres = std::make_unique<TLecteur_caracteres>(programme, rapport);
    if (lecteur_caracteres->demo()) {
        // A pas_demo_ms of 0 or more takes precedence. Otherwise a step runs every 10 ms when
        // demo_rapide is set, else every 970 ms.
        minuteur_demo.setInterval(pas_demo_ms >= 0 ? pas_demo_ms : reglages.demo_rapide ? 10 : 970);
        minuteur_demo.start();
    } else {
        prepare_reconnexion(false);
    }
    return true;
}

void TSession::execute(std::function<void()> pas) {
    // Steps run one at a time, in arrival order. A step that arrives while another runs, such as a
    // signal raised during it, is queued and runs after it, not inside it.
    passes_en_attente.append(std::move(pas));
    if (en_passage) return;
    en_passage = true;
    // Once a step asks for the end, the steps still queued are dropped. The teardown waits until
    // no step is running, so no reader is destroyed during its own pas().
    while (!passes_en_attente.isEmpty() && !fin_demandee)
        passes_en_attente.takeFirst()();
    passes_en_attente.clear();
    en_passage = false;
    if (fin_demandee) termine_maintenant();
}

void TSession::sur_ligne(const QString& ligne) {
    execute([this, ligne] {
        // A signal queued before the end may arrive after the reader is gone; it is then ignored.
        if (!lecteur_lignes) return;
        if (!lecteur_lignes->pas(ligne)) {
            termine();
            return;
        }
        annonce_etat();
    });
}

void TSession::sur_texte(const QString& texte, int nombre) {
    execute([this, texte, nombre] {
        if (!lecteur_caracteres) return;
        suite_caracteres(int(lecteur_caracteres->pas(texte, nombre)));
    });
}

void TSession::sur_pas_demo() {
    execute([this] {
        if (!lecteur_caracteres) return;
        suite_caracteres(int(lecteur_caracteres->pas_demo()));
    });
}

void TSession::suite_caracteres(int suite) {
    // The case passe_aux_lignes leaves the switch; the other two cases return.
    switch (TSuite_caracteres(suite)) {
    case TSuite_caracteres::lecture:
        annonce_etat();
        return;
    case TSuite_caracteres::fin:
        termine();
        return;
    case TSuite_caracteres::passe_aux_lignes:
        break;
    }
    // The row's ';' records: the port opens again in the line mode, which the settings keep
    // for the next start.
    lecteur_caracteres.reset();
    // The reconnection reopens in character mode, so it goes with the reader; ouvre_et_lit builds
    // a new one for lines.
    reconnexion.reset();
    lecture->ferme();
    passe_en_lecture_csv(programme, rapport);
    // The reading mode and the RTS setting are written to the parameters, so the next start reads
    // lines too.
    ecrit_ligne_parametres(programme, 11, QByteArray::number(programme.reglages.lecture_csv));
    ecrit_ligne_parametres(programme, 15, bool_en_texte(programme.reglages.rts));
    // ouvre_lignes sets actif again when it succeeds. On failure, actif is set back to true only
    // so that termine, which ignores an inactive session, runs the whole teardown.
    actif = false;
    bool ouvert = false;
    try {
        ouvert = ouvre_et_lit();
    } catch (const ErreurConversion& erreur) {
        rapport.journal(QStringLiteral("  erreur : ") + erreur.message());
        rapport.message(erreur.message());
    }
    if (!ouvert) {
        actif = true;
        termine();
        return;
    }
    annonce_etat();
}

void TSession::sur_perte(const QString& raison) {
    execute([this, raison] {
        // A loss reported after the end is ignored.
        if (!actif) return;
        if (!reconnexion) {
            termine(texte_liaison_perdue(raison));
            return;
        }
        reconnexion->commence(raison);
        // The timer beats every periode_veille_ms, but essaie reopens the port only once a second
        // has passed since its last try.
        minuteur_reconnexion.start();
        annonce_etat();
    });
}

void TSession::sur_essai_reconnexion() {
    execute([this] {
        if (reconnexion && reconnexion->en_attente() && reconnexion->essaie())
            minuteur_reconnexion.stop();
        annonce_etat();
    });
}

void TSession::sur_veille() {
    execute([this] {
        if (!actif) return;
        // The stop flag is checked before the watch and again after it, since the veille handlers
        // may set it.
        if (programme.etat.arret) {
            termine();
            return;
        }
        if (lecteur_lignes) lecteur_lignes->veille();
        if (lecteur_caracteres) lecteur_caracteres->veille();
        emit veille();
        // The operator (or the runner) may have asked the stop meanwhile.
        if (actif && programme.etat.arret) termine();
    });
}

void TSession::rejoue(std::unique_ptr<TSource_lignes> source) {
    // A replay opens no port. It is refused while an acquisition or another replay runs, and the
    // watch timer is not started.
    if (actif) return;
    source_relecture = std::move(source);
    debut_relecture(programme, rapport);
    actif = true;
    relit = true;
    test = false;
    lecteur_lignes = std::make_unique<TLecteur_lignes>(programme, rapport);
    minuteur_relecture.start();
    annonce_etat();
}

void TSession::sur_tranche_relecture() {
    // Slices run outside execute and manage en_passage themselves. A slice that comes during a
    // step is skipped, and the zero timer tries again.
    if (en_passage || !lecteur_lignes || !source_relecture) return;
    en_passage = true;
    // The guard's destructor runs on every return below, so a termine called during the slice is
    // carried out only once the slice is left.
    struct TFin_passage {
        TSession& session;
        ~TFin_passage() {
            session.en_passage = false;
            if (session.fin_demandee) session.termine_maintenant();
        }
    } fin{*this};
    QElapsedTimer tranche;
    tranche.start();
    for (int i = 1;; ++i) {
        QString ligne;
        if (!source_relecture->ligne_suivante(ligne)) {
            // Before the end, pending events are processed and the reader gets one last watch,
            // since no watch timer runs during a replay.
            rapport.traite_evenements();
            lecteur_lignes->veille();
            termine(source_relecture->raison_fin());
            return;
        }
        if (!lecteur_lignes->pas(std::move(ligne))) {
            termine();
            return;
        }
        // The clock is read every few hundred lines: a day's log is 260,000 of them.
        if (i % 256 == 0 && tranche.elapsed() >= tranche_relecture_ms) return;
    }
}

void TSession::arrete() {
    // The stop flag is set even when no session runs.
    programme.etat.arret = true;
    if (actif) termine();
}

void TSession::ferme_com() {
    rapport.journal(QStringLiteral(" Close"));
    rapport.journal(QString());
    arrete();
}

void TSession::termine(const QString& raison) {
    if (!actif) return;
    // Only the first reason given during a pass is kept; later ones are dropped.
    if (!fin_demandee) raison_fin = raison;
    fin_demandee = true;
    // Inside a step, the teardown is left to execute or to the replay guard.
    if (!en_passage) termine_maintenant();
}

void TSession::termine_maintenant() {
    // Queued steps are dropped even when the session is already idle.
    fin_demandee = false;
    passes_en_attente.clear();
    if (!actif) return;
    const QString raison = raison_fin;
    raison_fin.clear();
    minuteur_demo.stop();
    minuteur_veille.stop();
    minuteur_reconnexion.stop();
    minuteur_relecture.stop();
    // The readers go before signale_fin and before the port closes.
    lecteur_lignes.reset();
    lecteur_caracteres.reset();
    signale_fin(rapport, raison);
    // Every stop puts the journal on the disk.
    if (!relit && programme.journal) programme.journal->synchronise();
    // Resetting a reconnection that is still waiting journals that the acquisition stopped during
    // the wait, and hides the waiting display.
    reconnexion.reset();
    lecture->ferme();
    // relit is kept here because it is cleared before the replay source is released.
    const bool etait_relecture = relit;
    actif = false;
    relit = false;
    test = false;
    if (etait_relecture) {
        source_relecture.reset();
        fin_relecture(programme, rapport);
    }
    annonce_etat();
    emit terminee();
}
