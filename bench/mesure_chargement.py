#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the opening of a record file of 1,000,000 rows (about 70 MB, Windows-1252, CR LF) by
the whole runner (probelog --sans-fenetre --ouvrir FICHIER), and, when it is installed, the
reading of the same file by pandas.read_csv, side by side. Goal: the runner under one second.

    bench/mesure_chargement.py [--probelog build/probelog] [--fichier F] [--essais 3]

Debian's python3 (with python3-pandas) runs it. Wall times suffer when the machine is busy: the
processor time (user + system) is printed beside them.

The file is written once (in the temporary folder unless --fichier names it) and kept.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

NB_RANGEES = 1_000_000


def ecrit_fichier(chemin):
    """A record file as the program writes it: header, rows with ',' as the decimal sign, t0
    marked at row 1000."""
    entete = ("Forage1-heure-Multi 3430\tn\theure\theure-traçage\tconductivité[µS/cm]"
              "\ttempérature\r\n")
    with open(chemin, "wb") as f:
        f.write(entete.encode("cp1252"))
        morceau = []
        for n in range(1, NB_RANGEES + 1):
            s = 8 * 3600 + n
            jour, h, m, sec = 1 + s // 86400, (s // 3600) % 24, (s // 60) % 60, s % 60
            tracage = ""
            if n >= 1000:
                t = n - 1000
                tracage = "%02d:%02d:%02d" % (t // 3600, (t // 60) % 60, t % 60)
            g1 = (" %8.3f" % (600 + (n % 400) / 3.0)).replace(".", ",")
            g2 = ("%.1f" % (22.9 + (n % 7) / 10.0)).replace(".", ",")
            morceau.append("%02d/05/2024 %02d:%02d:%02d\t%d\t26.09.2009 %02d:%02d:%02d\t%s\t%s\t%s"
                           "\r\n" % (jour, h, m, sec, n, h, m, sec, tracage, g1, g2))
            if len(morceau) == 100_000:
                f.write("".join(morceau).encode("cp1252"))
                morceau = []
        f.write("".join(morceau).encode("cp1252"))


def chrono_probelog(probelog, fichier, essais):
    """Best wall time and best processor time of the whole process, its points, its peak memory."""
    reglages = tempfile.mkdtemp(prefix="probelog_reglages_")
    mur, processeur, points, pic = None, None, None, 0
    for _ in range(essais):
        avant = resource.getrusage(resource.RUSAGE_CHILDREN)
        debut = time.perf_counter()
        r = subprocess.run([probelog, "--sans-fenetre", "--reglages", reglages, "--locale",
                            "fr_FR", "--ouvrir", fichier], capture_output=True, text=True)
        duree = time.perf_counter() - debut
        apres = resource.getrusage(resource.RUSAGE_CHILDREN)
        if r.returncode != 0:
            sys.exit("probelog a échoué : " + r.stderr)
        points = int(r.stdout.splitlines()[0])
        cpu = (apres.ru_utime - avant.ru_utime) + (apres.ru_stime - avant.ru_stime)
        pic = max(pic, apres.ru_maxrss)
        mur = duree if mur is None else min(mur, duree)
        processeur = cpu if processeur is None else min(processeur, cpu)
    return mur, processeur, points, pic


def chrono_pandas(fichier, essais):
    try:
        import pandas
    except ImportError:
        return None, None, None
    mur, processeur, lignes = None, None, None
    for _ in range(essais):
        debut, debut_cpu = time.perf_counter(), time.process_time()
        table = pandas.read_csv(fichier, sep="\t", encoding="cp1252", decimal=",")
        duree, cpu = time.perf_counter() - debut, time.process_time() - debut_cpu
        lignes = len(table)
        mur = duree if mur is None else min(mur, duree)
        processeur = cpu if processeur is None else min(processeur, cpu)
    return mur, processeur, lignes


def main():
    ici = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--probelog", default=os.path.join(ici, "..", "build", "probelog"))
    p.add_argument("--fichier", default=os.path.join(tempfile.gettempdir(),
                                                     "probelog_million_rangees.txt"))
    p.add_argument("--essais", type=int, default=3)
    a = p.parse_args()

    if not os.path.exists(a.fichier):
        print("écriture de", a.fichier, "...", flush=True)
        ecrit_fichier(a.fichier)
    taille = os.path.getsize(a.fichier) / 1e6
    print("fichier : %s (%.1f Mo)" % (a.fichier, taille))

    duree, cpu, points, pic = chrono_probelog(a.probelog, a.fichier, a.essais)
    print("probelog --ouvrir : %.3f s (processeur %.3f s), %d points, pic de mémoire %.0f Mo "
          "(%.0f octets par point)" % (duree, cpu, points, pic / 1024, pic * 1024 / points))
    print("objectif : moins d'une seconde -> %s" % ("atteint" if duree < 1 else "NON atteint"))

    duree_pandas, cpu_pandas, lignes = chrono_pandas(a.fichier, a.essais)
    if duree_pandas is None:
        print("pandas absent : pas de comparaison")
    else:
        print("pandas.read_csv : %.3f s (processeur %.3f s), %d lignes"
              % (duree_pandas, cpu_pandas, lignes))
        print("rapport pandas / probelog : %.2f (processeur %.2f)"
              % (duree_pandas / duree, cpu_pandas / cpu))


if __name__ == "__main__":
    main()
