// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/apercu_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include "util/instants.h"
#include "util/regional.h"

namespace {

// Same order as the items of Combo_separateur (comma, semicolon, tab), so a combo index picks the
// character here.
const QChar separateurs[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};

// A character not in the table falls back to index 0, the comma.
int indice_separateur(QChar s) {
    for (int k = 0; k < 3; ++k)
        if (separateurs[k] == s) return k;
    return 0;
}

// Creates a combo box with the given object name and items; the column combos start empty and
// remplit_colonnes fills them.
QComboBox* liste(QWidget* parent, const char* nom, const QStringList& textes = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nom));
    c->addItems(textes);
    return c;
}

// Selects the item whose data equals valeur; when none does, the first item, which in the column
// lists is "—" with data 0.
void choisit_donnee(QComboBox* c, int valeur) {
    const int k = c->findData(valeur);
    c->setCurrentIndex(k < 0 ? 0 : k);
}

// The settings file of the remembered layouts.
QString chemin_choix(const QString& dossier) {
    return QDir(dossier).filePath(QStringLiteral("import_enregistreur.ini"));
}

// What tells a layout: its header line, or without one its separator and count of fields.
QString cle_disposition(const QStringList& lignes, const TFormat_enregistreur& f) {
    // With a header, its trimmed text is the key, whatever the separator or row count. Without
    // one, the last preview line's field count is used: a semicolon file with five fields gives
    // "sans en-tête|;|5". A header index past the lines gives an empty key.
    if (f.ligne_entete >= 0) return lignes.value(f.ligne_entete).trimmed();
    const QString derniere = lignes.isEmpty() ? QString() : lignes.constLast();
    return QStringLiteral("sans en-tête|%1|%2")
        .arg(f.separateur)
        .arg(champs_csv(derniere, f.separateur).size());
}

// A key QSettings keeps as it is, whatever the header holds.
QString groupe(const QString& cle) {
    // SHA-1 in hex is always 40 digits and letters, and the same key always gives the same group
    // name.
    return QString::fromLatin1(
        QCryptographicHash::hash(cle.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

// Only the first nb_lignes_apercu lines are kept for the table and the test reading; the proposal
// is kept whole so that format() can start from it.
TApercu_import::TApercu_import(const QString& nom, const QStringList& lignes_fichier,
                               const TFormat_enregistreur& proposition, const QString& remarque,
                               QWidget* parent)
    : QDialog(parent), lignes(lignes_fichier.mid(0, nb_lignes_apercu)), propose(proposition) {
    setObjectName(QStringLiteral("apercu_import"));
    setWindowTitle(QStringLiteral("Fichier d'enregistreur : ") + nom);
    setModal(true);

    auto* principal = new QVBoxLayout(this);
    auto* note = new QLabel(remarque, this);
    note->setObjectName(QStringLiteral("Label_remarque"));
    note->setWordWrap(true);
    principal->addWidget(note);

    auto* grille = new QGridLayout;
    principal->addLayout(grille);
    Combo_separateur = liste(this, "Combo_separateur",
                             {QStringLiteral("virgule ,"), QStringLiteral("point-virgule ;"),
                              QStringLiteral("tabulation")});
    Combo_decimal =
        liste(this, "Combo_decimal", {QStringLiteral("point ."), QStringLiteral("virgule ,")});
    Spin_entete = new QSpinBox(this);
    Spin_entete->setObjectName(QStringLiteral("Spin_entete"));
    // The spin box shows the header's line number counted from 1; 0, shown as "aucune", means no
    // header line.
    Spin_entete->setRange(0, int(lignes.size()));
    Spin_entete->setSpecialValueText(QStringLiteral("aucune"));
    Combo_genre_heure = liste(this, "Combo_genre_heure",
                              {QStringLiteral("date et heure dans une colonne"),
                               QStringLiteral("date et heure en deux colonnes"),
                               QStringLiteral("secondes depuis le début")});
    Combo_heure = liste(this, "Combo_heure");
    Combo_date = liste(this, "Combo_date");
    Combo_ordre = liste(this, "Combo_ordre",
                        {QStringLiteral("jour/mois/année"), QStringLiteral("mois/jour/année"),
                         QStringLiteral("année-mois-jour")});
    CheckBox_12h = new QCheckBox(QStringLiteral("12 heures (am/pm, em/fm…)"), this);
    CheckBox_12h->setObjectName(QStringLiteral("CheckBox_12h"));
    Combo_cond = liste(this, "Combo_cond");
    Combo_unite = liste(this, "Combo_unite", {QStringLiteral("µS/cm"), QStringLiteral("mS/cm")});
    Combo_temp = liste(this, "Combo_temp");

    // Each label sits in the even grid column before its control and is its buddy, so the label's
    // shortcut focuses the control.
    const auto place = [&](int ligne, int colonne, const QString& texte, QWidget* w) {
        auto* l = new QLabel(texte, this);
        l->setBuddy(w);
        grille->addWidget(l, ligne, colonne * 2, Qt::AlignRight);
        grille->addWidget(w, ligne, colonne * 2 + 1);
    };
    place(0, 0, QStringLiteral("séparateur"), Combo_separateur);
    place(0, 1, QStringLiteral("signe décimal"), Combo_decimal);
    place(0, 2, QStringLiteral("ligne d'en-tête"), Spin_entete);
    place(1, 0, QStringLiteral("heure"), Combo_genre_heure);
    place(1, 1, QStringLiteral("colonne heure"), Combo_heure);
    place(1, 2, QStringLiteral("colonne date"), Combo_date);
    place(2, 0, QStringLiteral("ordre de la date"), Combo_ordre);
    grille->addWidget(CheckBox_12h, 2, 3);
    place(3, 0, QStringLiteral("conductivité"), Combo_cond);
    place(3, 1, QStringLiteral("unité"), Combo_unite);
    place(3, 2, QStringLiteral("température"), Combo_temp);

    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setMinimumHeight(260);
    principal->addWidget(Table, 1);
    Label_lecture = new QLabel(this);
    Label_lecture->setObjectName(QStringLiteral("Label_lecture"));
    Label_lecture->setWordWrap(true);
    principal->addWidget(Label_lecture);
    Boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ouvrir comme un essai"));
    Boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(Boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    principal->addWidget(Boutons);

    // The proposal into the controls.
    en_remplissage = true;
    Combo_separateur->setCurrentIndex(indice_separateur(propose.separateur));
    Combo_decimal->setCurrentIndex(propose.signe_decimal == QLatin1Char(',') ? 1 : 0);
    // ligne_entete -1, no header, becomes 0 and shows "aucune".
    Spin_entete->setValue(propose.ligne_entete + 1);
    // Seconds since the start win over a date column; a non-zero date column means date and time
    // in two columns, otherwise in one.
    Combo_genre_heure->setCurrentIndex(propose.depuis_debut ? 2 : propose.col_date ? 1 : 0);
    Combo_ordre->setCurrentIndex(int(propose.ordre));
    CheckBox_12h->setChecked(propose.douze_heures);
    // A factor of 1000 means the values are in mS/cm; anything else shows µS/cm.
    Combo_unite->setCurrentIndex(propose.facteur_cond == 1000 ? 1 : 0);
    // choix_colonnes keeps the chosen column numbers for time, date, conductivity and temperature
    // in that order, so a choice outlives the rebuilding of the lists.
    choix_colonnes[0] = propose.col_heure;
    choix_colonnes[1] = propose.col_date;
    choix_colonnes[2] = propose.col_cond;
    choix_colonnes[3] = propose.col_temp;
    remplit_colonnes();
    en_remplissage = false;

    // The column lists depend on the separator and the header; everything else on all.
    connect(Combo_separateur, &QComboBox::currentIndexChanged, this, [this] {
        remplit_colonnes();
        actualise();
    });
    connect(Spin_entete, &QSpinBox::valueChanged, this, [this] {
        remplit_colonnes();
        actualise();
    });
    for (QComboBox* c : {Combo_decimal, Combo_genre_heure, Combo_ordre, Combo_unite})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { actualise(); });
    // Same order as choix_colonnes, so r indexes both.
    const QComboBox* const colonnes[4] = {Combo_heure, Combo_date, Combo_cond, Combo_temp};
    for (int r = 0; r < 4; ++r)
        connect(colonnes[r], &QComboBox::currentIndexChanged, this, [this, r, c = colonnes[r]] {
            // Rebuilding a list emits currentIndexChanged; skipping those signals keeps
            // choix_colonnes holding the operator's choice.
            if (en_remplissage) return;
            choix_colonnes[r] = c->currentData().toInt();
            actualise();
        });
    connect(CheckBox_12h, &QCheckBox::toggled, this, [this] { actualise(); });
    // Called once after the connections, so the table and the reading show the proposal.
    actualise();
    resize(1000, 620);
}

void TApercu_import::remplit_colonnes() {
    // qMax turns index -1, a combo with no selection, into 0.
    const QChar separateur = separateurs[qMax(0, Combo_separateur->currentIndex())];
    int nb = 0;
    // The lists offer as many columns as the widest preview line has fields.
    for (const QString& l : lignes)
        nb = qMax(nb, int(champs_csv(l, separateur).size()));
    const int entete = Spin_entete->value() - 1;
    // Without a header, the first line's values stand as titles, so the operator sees sample data
    // beside each number.
    const QStringList titres = entete >= 0 ? champs_csv(lignes.value(entete), separateur)
                                           : champs_csv(lignes.value(0), separateur);
    // The previous flag is restored, not cleared, so a call made during the constructor's filling
    // leaves it set.
    const bool ancien = en_remplissage;
    en_remplissage = true;
    QComboBox* const colonnes[4] = {Combo_heure, Combo_date, Combo_cond, Combo_temp};
    for (int r = 0; r < 4; ++r) {
        QComboBox* c = colonnes[r];
        c->clear();
        c->addItem(QStringLiteral("—"), 0);
        for (int k = 1; k <= nb; ++k) {
            QString titre = titres.value(k - 1).trimmed();
            // Titles over 28 characters become their first 27 plus an ellipsis, 28 in all.
            if (titre.size() > 28) titre = titre.left(27) + QStringLiteral("…");
            c->addItem(QStringLiteral("%1 : %2").arg(k).arg(titre), k);
        }
        // A remembered column past the new count finds no item and falls back to "—".
        choisit_donnee(c, choix_colonnes[r]);
    }
    en_remplissage = ancien;
}

TFormat_enregistreur TApercu_import::format() const {
    // Fields the dialog has no control for, such as the offset from UTC, come from the proposal.
    TFormat_enregistreur f = propose;
    f.separateur = separateurs[qMax(0, Combo_separateur->currentIndex())];
    f.signe_decimal = Combo_decimal->currentIndex() == 1 ? QLatin1Char(',') : QLatin1Char('.');
    // With the spin at 3, ligne_entete is 2 and the data start at line index 3; with no header
    // now, the proposal's first data line is kept only when it had no header either, otherwise the
    // data start at 0.
    f.ligne_entete = Spin_entete->value() - 1;
    // Without a header, the lines before the proposed data stay left out (a logger's preamble).
    f.premiere_donnee = f.ligne_entete >= 0        ? f.ligne_entete + 1
                        : propose.ligne_entete < 0 ? propose.premiere_donnee
                                                   : 0;
    const int genre = Combo_genre_heure->currentIndex();
    f.depuis_debut = genre == 2;
    f.col_heure = Combo_heure->currentData().toInt();
    // A date column counts only in the two-column mode; otherwise it is 0.
    f.col_date = genre == 1 ? Combo_date->currentData().toInt() : 0;
    // qMax maps index -1 to 0, the first date order.
    f.ordre = TOrdre_date(qMax(0, Combo_ordre->currentIndex()));
    f.douze_heures = CheckBox_12h->isChecked();
    f.col_cond = Combo_cond->currentData().toInt();
    f.facteur_cond = Combo_unite->currentIndex() == 1 ? 1000 : 1;
    f.col_temp = Combo_temp->currentData().toInt();
    // The offset from UTC is the one named in the title of the proposed time column.
    if (f.col_heure != propose.col_heure || f.ligne_entete != propose.ligne_entete)
        f.decalage_connu = false;
    return f;
}

void TApercu_import::actualise() {
    // Nothing is drawn while the lists are being filled; the caller of the filling calls actualise
    // afterwards.
    if (en_remplissage) return;
    const TFormat_enregistreur f = format();
    // The date order and the 12-hour reading apply only to clock times, not to seconds since the
    // start.
    const bool horaire = !f.depuis_debut;
    Combo_date->setEnabled(Combo_genre_heure->currentIndex() == 1);
    Combo_ordre->setEnabled(horaire);
    CheckBox_12h->setEnabled(horaire);

    // The table: one row a line of the file, the columns named by what they are taken for.
    int nb = 0;
    // Each line is split once with the chosen separator; the table is as wide as its widest line.
    QList<QStringList> champs;
    for (const QString& l : lignes) {
        champs.append(champs_csv(l, f.separateur));
        nb = qMax(nb, int(champs.constLast().size()));
    }
    Table->clear();
    Table->setRowCount(int(lignes.size()));
    Table->setColumnCount(nb);
    QStringList titres;
    for (int k = 1; k <= nb; ++k) {
        // A column chosen for two roles shows the first of time, date, conductivity and
        // temperature.
        QString role = k == f.col_heure
                           ? (f.depuis_debut ? QStringLiteral("secondes") : QStringLiteral("heure"))
                       : k == f.col_date ? QStringLiteral("date")
                       : k == f.col_cond ? QStringLiteral("conductivité")
                       : k == f.col_temp ? QStringLiteral("température")
                                         : QString();
        titres.append(role.isEmpty() ? QString::number(k)
                                     : QStringLiteral("%1\n%2").arg(k).arg(role));
    }
    Table->setHorizontalHeaderLabels(titres);
    // Chosen columns get a light blue background; the header line is bold, and lines before the
    // first data line are greyed.
    const QColor choisie(220, 235, 255), hors_donnees(150, 150, 150);
    for (int i = 0; i < champs.size(); ++i)
        for (int k = 0; k < champs.at(i).size(); ++k) {
            auto* case_ = new QTableWidgetItem(champs.at(i).at(k));
            const int col = k + 1;
            if (col == f.col_heure || col == f.col_date || col == f.col_cond || col == f.col_temp)
                case_->setBackground(choisie);
            if (i == f.ligne_entete) {
                QFont gras = case_->font();
                gras.setBold(true);
                case_->setFont(gras);
            } else if (i < f.premiere_donnee) {
                case_->setForeground(hors_donnees);
            }
            Table->setItem(i, k, case_);
        }
    Table->resizeColumnsToContents();

    // The reading of the preview's data lines with these choices.
    const bool complet = f.col_heure > 0 && f.col_cond > 0 &&
                         (f.col_date > 0 || Combo_genre_heure->currentIndex() != 1);
    instants::TFuseau fuseau;
    int lues = 0, donnees = 0;
    QString premiere;
    // Blank lines are skipped without being counted. A line whose time does not read counts among
    // the data lines but not among the read ones. Only the first line that reads is described.
    for (int i = f.premiere_donnee; complet && i < champs.size(); ++i) {
        if (lignes.at(i).trimmed().isEmpty()) continue;
        ++donnees;
        const QStringList& c = champs.at(i);
        // Missing fields come as empty strings from value(), and with no date column an empty view
        // is passed.
        const qint64 instant = lit_instant_enregistreur(
            f, c.value(f.col_heure - 1),
            f.col_date ? QStringView(c.value(f.col_date - 1)) : QStringView(), instants::aucun, 0,
            fuseau);
        if (instant == instants::aucun) continue;
        ++lues;
        if (!premiere.isEmpty()) continue;
        // A logger naming its offset from UTC is read with it: its own time, and the PC's
        // (the loaded test's times) when they differ.
        QString quand = regional::texte_date_heure(fuseau.local(instant));
        if (f.depuis_debut) {
            // In the seconds-since-start mode the instant divided by 1000 is shown as seconds:
            // 90500 shows as 90.5 s.
            quand = QStringLiteral("%1 s depuis le début").arg(double(instant) / 1000);
        } else if (f.decalage_connu) {
            // The instant is shown again at the logger's fixed offset from UTC; the PC time is
            // added in brackets only when the two texts differ.
            const QString propre = regional::texte_date_heure(
                QDateTime::fromMSecsSinceEpoch(instant, QTimeZone(f.decalage_s)));
            if (propre != quand)
                quand = propre + QStringLiteral(" (%1 à l'heure du PC)").arg(quand);
        }
        premiere = QStringLiteral("ligne %1 : %2, conductivité « %3 » %4")
                       .arg(i + 1)
                       .arg(quand, c.value(f.col_cond - 1), Combo_unite->currentText());
        if (f.col_temp)
            premiere += QStringLiteral(", température « %1 » °C").arg(c.value(f.col_temp - 1));
    }
    // The OK button opens the test only when at least one preview line reads; otherwise the
    // message turns red.
    const bool bon = complet && lues > 0;
    Label_lecture->setText(
        !complet
            ? QStringLiteral("Choisir au moins la colonne de l'heure et celle de la conductivité.")
        : lues == 0 ? QStringLiteral("Aucune ligne de l'aperçu ne se lit avec ces choix : vérifier "
                                     "la colonne et le format de l'heure.")
                    : QStringLiteral("Lu %1 : %2 lignes de données sur %3 dans l'aperçu.")
                          .arg(premiere)
                          .arg(lues)
                          .arg(donnees));
    QPalette p = Label_lecture->palette();
    p.setColor(QPalette::WindowText,
               bon ? palette().color(QPalette::WindowText) : QColor(200, 0, 0));
    Label_lecture->setPalette(p);
    Boutons->button(QDialogButtonBox::Ok)->setEnabled(bon);
}

// Each stored group is tried: its separator and header line rebuild this file's key, and the
// group's name must equal that key's hash. The first match with time and conductivity columns set
// fills `format` and returns true.
bool reprend_choix_import(const QString& dossier_reglages, const QStringList& lignes,
                          TFormat_enregistreur& format) {
    QSettings choix(chemin_choix(dossier_reglages), QSettings::IniFormat);
    const QStringList groupes = choix.childGroups();
    // The detected header first; a layout whose detection failed is found by its stored line.
    for (const QString& g : groupes) {
        choix.beginGroup(g);
        const int entete = choix.value(QStringLiteral("ligne_entete"), -1).toInt();
        TFormat_enregistreur f;
        // The separator is stored as its Unicode value; a missing entry reads as 0.
        f.separateur = QChar(choix.value(QStringLiteral("separateur")).toInt());
        f.ligne_entete = entete;
        const bool pareil =
            groupe(cle_disposition(lignes, f)) == g && (entete < 0 || entete < lignes.size());
        if (pareil) {
            f.signe_decimal = QChar(choix.value(QStringLiteral("signe_decimal")).toInt());
            f.premiere_donnee = choix.value(QStringLiteral("premiere_donnee")).toInt();
            f.col_heure = choix.value(QStringLiteral("col_heure")).toInt();
            f.col_date = choix.value(QStringLiteral("col_date")).toInt();
            f.col_cond = choix.value(QStringLiteral("col_cond")).toInt();
            f.col_temp = choix.value(QStringLiteral("col_temp")).toInt();
            f.depuis_debut = choix.value(QStringLiteral("depuis_debut")).toBool();
            // qBound keeps the stored order within 0 to 2, the three items of Combo_ordre.
            f.ordre = TOrdre_date(qBound(0, choix.value(QStringLiteral("ordre")).toInt(), 2));
            f.douze_heures = choix.value(QStringLiteral("douze_heures")).toBool();
            // A missing factor reads as 1, that is µS/cm.
            f.facteur_cond = choix.value(QStringLiteral("facteur_cond"), 1).toDouble();
            f.decalage_connu = choix.value(QStringLiteral("decalage_connu")).toBool();
            f.decalage_s = choix.value(QStringLiteral("decalage_s")).toInt();
        }
        choix.endGroup();
        // The group is closed before the check, so the next group is opened from the top level.
        if (pareil && f.col_heure > 0 && f.col_cond > 0) {
            format = f;
            return true;
        }
    }
    return false;
}

void memorise_choix_import(const QString& dossier_reglages, const QStringList& lignes,
                           const TFormat_enregistreur& f) {
    QSettings choix(chemin_choix(dossier_reglages), QSettings::IniFormat);
    // The same layout always lands in the same group, so remembering it again overwrites the
    // earlier choices.
    choix.beginGroup(groupe(cle_disposition(lignes, f)));
    // The readable key is stored beside the values; reprend_choix_import compares the group name,
    // not this entry.
    choix.setValue(QStringLiteral("entete"), cle_disposition(lignes, f));
    choix.setValue(QStringLiteral("separateur"), int(f.separateur.unicode()));
    choix.setValue(QStringLiteral("signe_decimal"), int(f.signe_decimal.unicode()));
    choix.setValue(QStringLiteral("ligne_entete"), f.ligne_entete);
    choix.setValue(QStringLiteral("premiere_donnee"), f.premiere_donnee);
    choix.setValue(QStringLiteral("col_heure"), f.col_heure);
    choix.setValue(QStringLiteral("col_date"), f.col_date);
    choix.setValue(QStringLiteral("col_cond"), f.col_cond);
    choix.setValue(QStringLiteral("col_temp"), f.col_temp);
    choix.setValue(QStringLiteral("depuis_debut"), f.depuis_debut);
    choix.setValue(QStringLiteral("ordre"), int(f.ordre));
    choix.setValue(QStringLiteral("douze_heures"), f.douze_heures);
    choix.setValue(QStringLiteral("facteur_cond"), f.facteur_cond);
    choix.setValue(QStringLiteral("decalage_connu"), f.decalage_connu);
    choix.setValue(QStringLiteral("decalage_s"), f.decalage_s);
    choix.endGroup();
    // sync() writes the file now rather than when the QSettings object is destroyed.
    choix.sync();
}
