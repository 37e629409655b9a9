// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "acquisition/sources.h"

// Runs the loop of the reading mode over sources that hand their text at once (a test, a file): the
// line loop when reglages.lecture_csv is not 0, the character loop otherwise (demonstration
// included). Returns when the loop ends: true when the character loop met ';' records of the active
// row and the reading mode changed to the line mode (the caller opens the port again in that mode
// and goes on).
bool lance_acquisition(TProgramme& programme, TRapport& rapport, TSource_lignes& lignes,
                       TSource_caracteres& caracteres);

// The reading mode "par chaîne de caractères et CSV" with RTS on, in the settings and in the
// parameters window.
void passe_en_lecture_csv(TProgramme& programme, TRapport& rapport);

// The waits of those loops go through programme.attente (nothing when it is not set): a test
// sees them, the program itself never waits.
void attend(TProgramme& programme, int millisecondes);

// What a loop run remembers of the t0 button: the caption it last showed, and the start whose
// count is over (the clock is not read again until a new count starts).
struct TDecompte_go {
    QString legende;
    QDateTime depart_fini;
    QByteArray texte_injection;
};

// The t0 button during the first five seconds after heure_depart counts 00:00:05 down to
// 00:00:01, then shows the injection text. Full date-times are compared, so the count holds
// across midnight.
void decompte_bouton_go(const TProgramme& programme, TRapport& rapport, TDecompte_go& decompte);

// t0 marked by the operator: the following points are tracing points, the demonstration curve
// starts again from 0. The journal gets t0 at once; `rapport` hears of a journal that cannot.
void marque_t0(TProgramme& programme, TRapport* rapport = nullptr);

// A text of the settings, read whether it came from a settings file (Windows-1252) or from the
// program itself.
QString texte_reglage(const QByteArray& texte);

// For the life of an acquisition loop: the loop is marked running and the record-file decimal
// sign of the settings is fixed for it.
class TBoucle_en_cours {
public:
    explicit TBoucle_en_cours(TProgramme& programme);
    ~TBoucle_en_cours();
    TBoucle_en_cours(const TBoucle_en_cours&) = delete;
    TBoucle_en_cours& operator=(const TBoucle_en_cours&) = delete;

private:
    TEtat_acquisition& etat;
};
