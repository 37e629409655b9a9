// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// The calibration of k for the stream's own water: known additions of a salt solution of
// concentration cs (g/L) into a volume V0 (L) of stream water, the conductivity read after each.
// The texts are kept as typed (Windows-1252, either decimal sign), as the mass and k are.
struct TRangee_etalonnage {
    QByteArray volume;       // cumulated volume of solution added, mL (0 on the first row)
    QByteArray conductivite; // µS/cm
    bool operator==(const TRangee_etalonnage& autre) const {
        return volume == autre.volume && conductivite == autre.conductivite;
    }
};
struct TEtalonnage {
    QByteArray volume_initial; // V0, L
    QByteArray concentration;  // cs, g/L
    QList<TRangee_etalonnage> rangees;
    bool operator==(const TEtalonnage& autre) const {
        return volume_initial == autre.volume_initial && concentration == autre.concentration &&
               rangees == autre.rangees;
    }
    bool vide() const {
        return volume_initial.isEmpty() && concentration.isEmpty() && rangees.isEmpty();
    }
};

// The line fit through the origin of C_i = cs . V_i / (V0 + V_i / 1000) (mg/L) against
// EC_i - EC_0 (µS/cm) over the additions (the rows after the first):
//   k = sum C.dEC / sum dEC²
//   half-width (95 %) = t(0.975, n-1) . sqrt( sum (C - k.dEC)² / (n-1) / sum dEC² )
//   R² = 1 - sum (C - k.dEC)² / sum C²  (uncentred: the line goes through the origin)
struct TResultat_etalonnage {
    bool valide = false;
    QString message; // why there is no k, in French; empty when valide
    double k = 0, demi_largeur = 0, r2 = 0;
    int nb_additions = 0;
    // The points of the fit, for the plot: dEC_i (µS/cm) and C_i (mg/L).
    std::vector<double> ecarts, concentrations;
};
// At least two additions; a missing, unreadable, zero or negative V0 or cs, a volume that is
// negative or does not grow, or a conductivity that does not grow, gives the message and no k.
TResultat_etalonnage calcule_etalonnage(const TEtalonnage& etalonnage);

// t(0.975, ddl) of Student's law: the table for 1 to 30 degrees of freedom, the Cornish-Fisher
// expansion beyond.
double quantile_student_975(int ddl);

// One line of the settings file: "V0|cs|volume/conductivité|...", the texts as typed.
QByteArray etalonnage_en_ligne(const TEtalonnage& etalonnage);
TEtalonnage etalonnage_de_ligne(const QByteArray& ligne);

// The calibration file: line 1 "volume initial (L)" and V0, line 2 "concentration de la solution
// (g/L)" and cs, then "volume ajouté (mL)" and "conductivité (µS/cm)", then one row a line, the
// first with volume 0. Read in Windows-1252 or UTF-8, tab or ';' separated, either decimal sign;
// written in Windows-1252 with tabs and CR LF, numbers with `signe`.
bool lit_fichier_etalonnage(const QString& chemin, TEtalonnage& etalonnage, QString& erreur);
bool lit_texte_etalonnage(const QByteArray& octets, TEtalonnage& etalonnage, QString& erreur);
QList<QByteArray> lignes_fichier_etalonnage(const TEtalonnage& etalonnage, char signe);
bool ecrit_fichier_etalonnage(const QString& chemin, const TEtalonnage& etalonnage, char signe);
// Beside a record file: its name with "_etalonnage.txt" in place of ".txt".
QString chemin_fichier_etalonnage(const QString& chemin_enregistrement);
