<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>tool</name>
    <message>
        <source>Usage: %1 COMMAND [ARGUMENTS]

Commands:
</source>
        <translation>Uso: %1 COMANDO [ARGUMENTOS]

Comandos:
</translation>
    </message>
    <message>
        <source>
Run &apos;%1 COMMAND --help&apos; for the details of a command.
</source>
        <translation>
Execute &apos;%1 COMANDO --help&apos; para os detalhes de um comando.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>nenhum comando dado</translation>
    </message>
    <message>
        <source>unknown template command %1</source>
        <translation>comando de template desconhecido %1</translation>
    </message>
    <message>
        <source>no template command given</source>
        <translation>nenhum comando de template dado</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>comando desconhecido %1</translation>
    </message>
    <message>
        <source>Usage: %1 %2 %3</source>
        <translation>Uso: %1 %2 %3</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>a opção %1 precisa de um valor</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opção desconhecida %1</translation>
    </message>
    <message>
        <source>missing arguments</source>
        <translation>faltam argumentos</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>argumentos demais</translation>
    </message>
    <message>
        <source>%1 wants a whole number from %2 to %3</source>
        <translation>%1 pede um número inteiro de %2 a %3</translation>
    </message>
    <message>
        <source>folder not found: %1</source>
        <translation>pasta não encontrada: %1</translation>
    </message>
    <message>
        <source>not a folder: %1</source>
        <translation>não é uma pasta: %1</translation>
    </message>
    <message>
        <source>package not found: %1</source>
        <translation>pacote não encontrado: %1</translation>
    </message>
    <message>
        <source>not a file: %1</source>
        <translation>não é um arquivo: %1</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>não foi possível criar a pasta %1</translation>
    </message>
    <message>
        <source>unpacking %1</source>
        <translation>descompactando %1</translation>
    </message>
    <message>
        <source>cannot unpack %1: wrong password, damaged package or not a 7z package</source>
        <translation>não foi possível descompactar %1: senha errada, pacote danificado ou não é um pacote 7z</translation>
    </message>
    <message>
        <source>nothing to pack: name at least one FILE</source>
        <translation>nada a compactar: indique ao menos um ARQUIVO</translation>
    </message>
    <message>
        <source>file not found: %1</source>
        <translation>arquivo não encontrado: %1</translation>
    </message>
    <message>
        <source>two files named %1: the package holds bare names only</source>
        <translation>dois arquivos chamados %1: o pacote guarda só os nomes, sem pastas</translation>
    </message>
    <message>
        <source>packing %1</source>
        <translation>compactando %1</translation>
    </message>
    <message>
        <source>cannot write the package %1</source>
        <translation>não foi possível gravar o pacote %1</translation>
    </message>
    <message>
        <source>Unpacks a layout package into a folder.</source>
        <translation>Descompacta um pacote de layout em uma pasta.</translation>
    </message>
    <message>
        <source>The folder is created when it does not exist; files of the same names in it are
replaced. The package must be encrypted with the archive password.</source>
        <translation>A pasta é criada quando não existe; arquivos de mesmo nome nela são substituídos.
O pacote precisa estar criptografado com a senha dos pacotes.</translation>
    </message>
    <message>
        <source>Packs files into a new layout package.</source>
        <translation>Compacta arquivos em um novo pacote de layout.</translation>
    </message>
    <message>
        <source>The files go in under their bare names, in the order given, encrypted with the
archive password. An existing package is replaced only when the new one is complete.</source>
        <translation>Os arquivos entram com o nome sem pastas, na ordem dada, criptografados com a senha
dos pacotes. Um pacote existente só é substituído quando o novo está completo.</translation>
    </message>
    <message>
        <source>no header file CABREL.XML in %1: not an unpacked layout</source>
        <translation>não há arquivo de cabeçalho CABREL.XML em %1: não é um layout descompactado</translation>
    </message>
    <message>
        <source>loading %1</source>
        <translation>carregando %1</translation>
    </message>
    <message>
        <source>cannot load the layout in %1: %2</source>
        <translation>não foi possível carregar o layout em %1: %2</translation>
    </message>
    <message>
        <source>the loader built no pipeline %1</source>
        <translation>a carga não criou o pipeline %1</translation>
    </message>
    <message>
        <source>reading the data of %1</source>
        <translation>lendo os dados de %1</translation>
    </message>
    <message>
        <source>cannot read the data of %1: %2</source>
        <translation>não foi possível ler os dados de %1: %2</translation>
    </message>
    <message>
        <source>Title:        %1
</source>
        <translation>Título:          %1
</translation>
    </message>
    <message>
        <source>Report name:  %1
</source>
        <translation>Nome do relatório: %1
</translation>
    </message>
    <message>
        <source>Storage kind: %1
</source>
        <translation>Tipo de armazenamento: %1
</translation>
    </message>
    <message>
        <source>Template:     %1
</source>
        <translation>Template:        %1
</translation>
    </message>
    <message>
        <source>Pipelines:    %1
</source>
        <translation>Pipelines:       %1
</translation>
    </message>
    <message>
        <source>
  %1 (user name %2) on %3
</source>
        <translation>
  %1 (nome de usuário %2) em %3
</translation>
    </message>
    <message>
        <source>the host form</source>
        <translation>o formulário hospedeiro</translation>
    </message>
    <message>
        <source>form %1</source>
        <translation>o formulário %1</translation>
    </message>
    <message>
        <source>    dataset file: %1
</source>
        <translation>    arquivo de dados: %1
</translation>
    </message>
    <message>
        <source>    records:      %1
</source>
        <translation>    registros:        %1
</translation>
    </message>
    <message>
        <source>    fields:       none
</source>
        <translation>    campos:           nenhum
</translation>
    </message>
    <message>
        <source>    fields:
</source>
        <translation>    campos:
</translation>
    </message>
    <message>
        <source>Template: %1 (%2 form)
</source>
        <translation>Template: %1 (forma %2)
</translation>
    </message>
    <message>
        <source>
Pipeline references: %1
</source>
        <translation>
Referências a pipelines: %1
</translation>
    </message>
    <message>
        <source>NOT BOUND</source>
        <translation>NÃO LIGADA</translation>
    </message>
    <message>
        <source>bound to the template&apos;s own pipeline</source>
        <translation>ligada ao pipeline do próprio template</translation>
    </message>
    <message>
        <source>bound on %1</source>
        <translation>ligada em %1</translation>
    </message>
    <message>
        <source>
Missing fields: %1
</source>
        <translation>
Campos ausentes: %1
</translation>
    </message>
    <message>
        <source>  %1: %2 has no field %3
</source>
        <translation>  %1: %2 não tem o campo %3
</translation>
    </message>
    <message>
        <source>
Code that does not compile: %1
</source>
        <translation>
Código que não compila: %1
</translation>
    </message>
    <message>
        <source>
Names used twice: %1
</source>
        <translation>
Nomes usados duas vezes: %1
</translation>
    </message>
    <message>
        <source>  user name %1: %2, already %3&apos;s
</source>
        <translation>  nome de usuário %1: %2, já é de %3
</translation>
    </message>
    <message>
        <source>  name %1: %2, already %3&apos;s
</source>
        <translation>  nome %1: %2, já é de %3
</translation>
    </message>
    <message>
        <source>
Warnings: %1
</source>
        <translation>
Avisos: %1
</translation>
    </message>
    <message>
        <source>  %1 lies outside its band %2
</source>
        <translation>  %1 está fora da sua banda %2
</translation>
    </message>
    <message>
        <source>  %1 (band %2) reaches past the page&apos;s printable width
</source>
        <translation>  %1 (banda %2) passa da largura imprimível da página
</translation>
    </message>
    <message>
        <source>
Result: OK
</source>
        <translation>
Resultado: OK
</translation>
    </message>
    <message>
        <source>
Result: %1 unbound reference(s), %2 missing field(s), %3 code error(s)
</source>
        <translation>
Resultado: %1 referência(s) não ligada(s), %2 campo(s) ausente(s), %3 erro(s) de código
</translation>
    </message>
    <message>
        <source>, %1 duplicate name(s)</source>
        <translation>, %1 nome(s) repetido(s)</translation>
    </message>
    <message>
        <source>Loads an unpacked layout and describes its report and pipelines.</source>
        <translation>Carrega um layout descompactado e descreve o relatório e os pipelines dele.</translation>
    </message>
    <message>
        <source>Prints the report title and name, the storage kind (C: DataSnap XML, F: FireDAC XML),
the template path and, for each pipeline in list order, its form, names, dataset
file, fields and the records its dataset holds after loading (none but the logo&apos;s).
  --json  one JSON object instead of text</source>
        <translation>Mostra o título e o nome do relatório, o tipo de armazenamento (C: XML do DataSnap,
F: XML do FireDAC), o caminho do template e, para cada pipeline na ordem da lista, o
formulário, os nomes, o arquivo de dados, os campos e os registros que o dataset
tem depois da carga (nenhum, exceto os do logotipo).
  --json  um objeto JSON em vez de texto</translation>
    </message>
    <message>
        <source>Loads a layout and its template as the designer does and checks the data references.</source>
        <translation>Carrega um layout e o template dele como o designer faz e verifica as referências a dados.</translation>
    </message>
    <message>
        <source>Lists every pipeline reference of the template and where it binds, every data field a
component names that its pipeline lacks, and the template&apos;s form. The text output also
warns of components outside their band or page. Every program of the template&apos;s code
is compiled; each one that fails is listed with its component, event, line and column.
Exit status 1 when a reference is unbound, a field is missing or code does not compile.
  --json  one JSON object instead of text</source>
        <translation>Lista cada referência a pipeline do template e onde ela se liga, cada campo de dados
que um componente nomeia e que falta no pipeline dele, e a forma do template. A saída
em texto também avisa de componentes fora da banda ou da página. Todo programa do
código do template é compilado; cada um que falha é listado com componente, evento,
linha e coluna. Código de saída 1 quando uma referência não se liga, falta um campo ou
o código não compila.
  --json  um objeto JSON em vez de texto</translation>
    </message>
    <message>
        <source>--binary and --text exclude each other</source>
        <translation>--binary e --text se excluem</translation>
    </message>
    <message>
        <source>converting %1</source>
        <translation>convertendo %1</translation>
    </message>
    <message>
        <source>Prints a template&apos;s component tree.</source>
        <translation>Mostra a árvore de componentes de um template.</translation>
    </message>
    <message>
        <source>Reads a template in the binary or the text form and prints it in the standard
text form, the one the report product reads.
  --exact  the text form with type casts: every value keeps its type code, so
           the text converts back to the same bytes; only this program reads it
  --json   the tree as JSON: every object with its class, name, typed properties
           and children</source>
        <translation>Lê um template na forma binária ou de texto e o mostra na forma de texto padrão,
a que o produto de relatórios lê.
  --exact  a forma de texto com conversões de tipo: cada valor mantém o código do
           tipo, e o texto volta aos mesmos bytes; só este programa a lê
  --json   a árvore em JSON: cada objeto com classe, nome, propriedades com tipo
           e filhos</translation>
    </message>
    <message>
        <source>Converts a template between the binary and the text form.</source>
        <translation>Converte um template entre a forma binária e a de texto.</translation>
    </message>
    <message>
        <source>Without an option, OUT gets the other form than IN&apos;s. The text form is the
standard one the report product reads: a value whose type code plain text does
not give (a UTF-8 string, an Int32 that fits an Int8) reads back with the code
the text implies. OUT is written only when its bytes read back to the same
template, and replaced only when it is complete.
  --binary  write the binary form
  --text    write the text form
  --exact   text with type casts: converting back gives the same bytes; only
            this program reads it</source>
        <translation>Sem opção, OUT recebe a forma que IN não tem. A forma de texto é a padrão, a que o
produto de relatórios lê: um valor cujo código de tipo o texto simples não dá (um
texto UTF-8, um Int32 que cabe em um Int8) volta com o código que o texto indica.
OUT só é gravado quando os bytes dele voltam ao mesmo template, e só é substituído
quando está completo.
  --binary  grava a forma binária
  --text    grava a forma de texto
  --exact   texto com conversões de tipo: a volta dá os mesmos bytes; só
            este programa o lê</translation>
    </message>
    <message>
        <source>No changes.
</source>
        <translation>Nenhuma alteração.
</translation>
    </message>
    <message>
        <source>Lists what changed from one template to another.</source>
        <translation>Lista o que mudou de um template para outro.</translation>
    </message>
    <message>
        <source>A and B are templates in either form, or unpacked layouts (their template).
Lists each component added, deleted, moved, resized or moved
to another band, and every stored property that changed (of components,
bands, groups and the page setup), with readable values. Exit status 0 when
the templates are equal, 1 when they differ.
  --json  the changes as JSON</source>
        <translation>A e B são templates em qualquer das formas, ou layouts descompactados (o template deles).
Lista cada componente incluído, excluído, movido, redimensionado ou movido
para outra banda, e toda propriedade guardada que mudou (de componentes,
bandas, grupos e da configuração da página), com valores legíveis. Código de saída 0
quando os templates são iguais, 1 quando diferem.
  --json  as alterações em JSON</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>não foi possível gravar %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>não foi possível gravar %1: %2</translation>
    </message>
    <message>
        <source>rendering %1</source>
        <translation>gerando %1</translation>
    </message>
    <message>
        <source>the report has no pages</source>
        <translation>o relatório não tem páginas</translation>
    </message>
    <message>
        <source>%1: %2 page(s)
</source>
        <translation>%1: %2 página(s)
</translation>
    </message>
    <message>
        <source>note: %1
</source>
        <translation>aviso: %1
</translation>
    </message>
    <message>
        <source>Generates the report of an unpacked layout into a PDF, as the preview shows it.</source>
        <translation>Gera em PDF o relatório de um layout descompactado, como a visualização o mostra.</translation>
    </message>
    <message>
        <source>Loads the layout and its template as the designer does. The datasets hold their
structure only (the logo keeps its rows), and every pipeline without records gets
sample records, as the preview&apos;s &quot;Sample data&quot;. Needs no display.
  --data              every row the dataset files hold; no sample records unless
                      --sample-records is given too
  --sample-records N  N sample records for each empty pipeline (default %1; 0: none)
  --png DIR           also one PNG per page, DIR/page-0001.png and on
  --dpi N             resolution of the PNGs (default %2)
  --json              print {&quot;pages&quot;: N, &quot;notices&quot;: [...]}</source>
        <translation>Carrega o layout e o template dele como o designer faz. Os datasets têm só a
estrutura (o logotipo mantém as linhas), e todo pipeline sem registros recebe
registros de exemplo, como em &quot;Dados de exemplo&quot; da visualização. Não precisa de tela.
  --data              todas as linhas dos arquivos de dados; sem registros de exemplo,
                      a não ser que --sample-records também seja dado
  --sample-records N  N registros de exemplo para cada pipeline vazio (padrão %1; 0: nenhum)
  --png DIR           também um PNG por página, DIR/page-0001.png em diante
  --dpi N             resolução dos PNGs (padrão %2)
  --json              mostra {&quot;pages&quot;: N, &quot;notices&quot;: [...]}</translation>
    </message>
</context>
</TS>
