#!/usr/bin/env bash
# Renders a generated report of many records to PDF with `vorn-layout-tool render --data` and
# prints pages per second of wall time (and of CPU time, user + system, which other work on the
# machine disturbs less) and the peak memory (maximum resident set size), once per record count,
# to show that memory does not follow the page count.
#
#   bench/render/render-bench.sh build/dev/src/tool/vorn-layout-tool [RECORDS[:BAND_MM]...]
#
# BAND_MM is the detail band's height (default 5 mm, about 50 records a page). By default:
# 20000 and 100000 records, and 100000 records on three times the pages (15 mm), which keeps
# the data and shows what the pages alone take. Needs GNU time (/usr/bin/time).
set -euo pipefail

tool=$(realpath "$1")
shift
counts=("$@")
((${#counts[@]})) || counts=(20000 100000 100000:15)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A DataSnap XML data packet: write_packet FILE "FIELD..." < rows as ROW elements.
write_packet() {
    {
        printf '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        printf '<DATAPACKET Version="2.0"><METADATA><FIELDS>%s</FIELDS><PARAMS/></METADATA><ROWDATA>' "$2"
        cat
        printf '</ROWDATA></DATAPACKET>\n'
    } >"$1"
}

layout_for() { # RECORDS BAND_MM FOLDER
    local records=$1 band=$2 dir=$3
    mkdir -p "$dir"
    text='<FIELD attrname="%s" fieldtype="string" WIDTH="60"/>'
    write_packet "$dir/CABREL.XML" "$(printf "$text$text" REPORTTITLE reportname)" \
        <<<'<ROW REPORTTITLE="Itens" reportname="Rel01"/>'
    write_packet "$dir/REL01PIPE.XML" "$(printf "$text$text$text$text" NAMEFORM NAMEPIPELINE USERPIPELINE DATASET)" \
        <<<'<ROW NAMEFORM="" NAMEPIPELINE="plItens" USERPIPELINE="Itens" DATASET="Itens"/>'
    awk -v n="$records" 'BEGIN {
        for (i = 1; i <= n; i++)
            printf "<ROW ID=\"%d\" NOME=\"Cliente %d\" CIDADE=\"Cidade %d\"/>", i, i, i % 977
    }' | write_packet "$dir/Itens.XML" \
        '<FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="NOME" fieldtype="string" WIDTH="60"/><FIELD attrname="CIDADE" fieldtype="string" WIDTH="60"/>'
    sed "s/@BAND@/$((band * 1000))/" >"$dir/Rel01.RTM" <<'RTM'
object ppReport: TppReport
  DataPipeline = plItens
  PrinterSetup.mmMarginBottom = 6350
  PrinterSetup.mmMarginLeft = 6350
  PrinterSetup.mmMarginRight = 6350
  PrinterSetup.mmMarginTop = 6350
  PrinterSetup.mmPaperHeight = 297000
  PrinterSetup.mmPaperWidth = 210000
  DataPipelineName = 'Itens'
  object ppHeaderBand1: TppHeaderBand
    mmHeight = 10000
    object ppLabel1: TppLabel
      Caption = 'Itens'
      Font.Name = 'Arial'
      Font.Size = 12
      mmHeight = 6000
      mmLeft = 0
      mmTop = 2000
      mmWidth = 60000
    end
  end
  object ppDetailBand1: TppDetailBand
    mmHeight = @BAND@
    object ppDBText1: TppDBText
      DataField = 'ID'
      DataPipeline = plItens
      DataPipelineName = 'Itens'
      Font.Name = 'Arial'
      Font.Size = 9
      mmHeight = 4500
      mmLeft = 0
      mmTop = 250
      mmWidth = 20000
    end
    object ppDBText2: TppDBText
      DataField = 'NOME'
      DataPipeline = plItens
      DataPipelineName = 'Itens'
      Font.Name = 'Arial'
      Font.Size = 9
      mmHeight = 4500
      mmLeft = 25000
      mmTop = 250
      mmWidth = 80000
    end
    object ppDBText3: TppDBText
      DataField = 'CIDADE'
      DataPipeline = plItens
      DataPipelineName = 'Itens'
      Font.Name = 'Arial'
      Font.Size = 9
      mmHeight = 4500
      mmLeft = 110000
      mmTop = 250
      mmWidth = 80000
    end
  end
  object ppFooterBand1: TppFooterBand
    mmHeight = 8000
    object ppSystemVariable1: TppSystemVariable
      VarType = vtPageNoDesc
      Font.Name = 'Arial'
      Font.Size = 8
      mmHeight = 4500
      mmLeft = 0
      mmTop = 2000
      mmWidth = 40000
    end
  end
end
RTM
}

printf '%10s %7s %8s %10s %10s %10s %12s %14s\n' records band-mm pages wall-s pages/s cpu-s pages/cpu-s peak-RSS-MB
for run in "${counts[@]}"; do
    records=${run%%:*}
    band=5
    [[ $run == *:* ]] && band=${run#*:}
    dir="$work/layout-$records-$band"
    layout_for "$records" "$band" "$dir"
    /usr/bin/time -v -o "$work/time.txt" "$tool" render "$dir" "$work/out.pdf" --data --json >"$work/out.json"
    pages=$(sed -n 's/.*"pages": \([0-9]*\).*/\1/p' "$work/out.json")
    elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    awk -v r="$records" -v b="$band" -v p="$pages" -v e="$elapsed" -v c="$cpu" -v m="$rss" \
        'BEGIN { printf "%10d %7d %8d %10.2f %10.0f %10.2f %12.0f %14.1f\n", r, b, p, e, p / e, c, p / c, m / 1024 }'
done
