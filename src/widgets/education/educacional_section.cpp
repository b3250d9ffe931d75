/*
 * Builds a section of tabbed guides from text held in static lists, one tab and one page per
 * guide, the two matched by index. The constructor adds the tabs, gives the first guide a real
 * page whose rows are queued through BuildTurns, and puts an empty widget in the place of each
 * other page. When the current tab changes, showGuide() swaps such an empty widget for the
 * finished page and then shows it. Rows, resource boxes and pages are made without a parent and
 * belong to the widget tree once a layout or the stack takes them. The queued rows refer straight
 * into the static lists, so those lists must stay unchanged while the program runs.
 */
#include "widgets/education/educacional_section.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/platform_services.h"
#include "platform/url_opener.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/section_head.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 1600;
const QColor kBodyGrey{0x61, 0x61, 0x61};

// One numbered tip of a guide: an icon beside a bold title and a paragraph. The strings are UTF-8
// literals, turned into QString with fromUtf8 when a row is built, so a Topic owns no text itself.
struct Topic {
    const char *title;
    IconFont::Glyph icon;
    const char *body;
};

// One entry of the recommended list. The address decides how its box behaves: ResourceItem turns
// nullptr into an empty string and then offers neither a hand cursor nor an opening icon.
struct Resource {
    const char *title;
    IconFont::Glyph icon;
    const char *description;
    const char *address;   // nullptr: nothing to open
};

// A tab's label and icon together with the topics of its page. The position of a guide in the list
// is also its tab index and its page index.
struct Guide {
    const char *tab;
    IconFont::Glyph icon;
    QList<Topic> topics;
};

// Returns the same list on each call. Callers keep references into it beyond the call, as the
// queued topic rows do, so returning a copy here would leave them dangling.
const QList<Guide> &guides()
{
    // Built once, on the first call, and const afterwards. The order matters: the guide at index 0
    // is the one built with the section and the one that gets the recommended courses, so a new
    // guide belongs after it.
    static const QList<Guide> all{
        {"Finanças",
         Glyphs::accountBalanceWallet,
         {{"1. Orçamento Pessoal: O Primeiro Passo", Glyphs::receiptLong,
           "Saber para onde vai o seu dinheiro é o começo de tudo. Durante um mês, anote cada gasto e cada "
           "entrada, seja num aplicativo, numa planilha ou num caderno. Ao final, você enxergará com clareza os "
           "seus hábitos financeiros e onde é possível economizar."},
          {"2. Crie uma Reserva de Emergência", Glyphs::savings,
           "Imprevistos acontecem: um conserto, um problema de saúde, uma fase sem renda extra. Guarde o "
           "equivalente a 3 a 6 meses das suas despesas essenciais num investimento seguro e de fácil resgate, "
           "como um CDB com liquidez diária ou o Tesouro Selic."},
          {"3. Fuja das Dívidas Caras", Glyphs::creditCardOff,
           "O rotativo do cartão de crédito e o cheque especial cobram os juros mais altos do mercado. Quite "
           "essas dívidas primeiro e, se preciso, troque-as por um empréstimo mais barato que reúna tudo numa "
           "parcela só."},
          {"4. Comece a Investir para o Futuro", Glyphs::trendingUp,
           "Não é preciso muito dinheiro para começar. Defina seus objetivos (aposentadoria, uma compra, uma "
           "viagem) e estude as opções: Tesouro Direto, CDBs, fundos de investimento e ações. Comece com pouco, "
           "mas comece!"},
          {"5. Invista em Você", Glyphs::school,
           "O seu maior patrimônio é a sua capacidade de gerar renda. Invista em cursos, livros e novas "
           "habilidades: é o investimento que mais retorna ao longo da vida."}}},
        {"Comunicação",
         Glyphs::forum,
         {{"1. Pratique a Escuta Ativa", Glyphs::hearing,
           "Ouvir não é esperar a sua vez de falar. Dê atenção total a quem fala, não interrompa, faça "
           "perguntas para esclarecer e mostre que entendeu a mensagem, repetindo com as suas palavras o que "
           "foi dito."},
          {"2. Seja Claro e Objetivo", Glyphs::lightbulb,
           "Evite rodeios e jargões desnecessários. Vá direto ao ponto, com educação. Uma mensagem clara evita "
           "mal-entendidos e poupa o tempo de todos."},
          {"3. Atente-se à Comunicação Não-Verbal", Glyphs::sentimentSatisfied,
           "Postura, expressão facial e tom de voz dizem muito. Mantenha contato visual, uma postura aberta e "
           "um tom de voz amigável, principalmente no atendimento aos pacientes."},
          {"4. Saiba Dar e Receber Feedback", Glyphs::feedback,
           "Ao dar feedback, seja específico, fale do comportamento e não da pessoa, e sugira melhorias. Ao "
           "receber, ouça com abertura, agradeça e reflita sobre o que foi dito antes de responder."},
          {"5. Tenha Empatia", Glyphs::groups,
           "Coloque-se no lugar do outro. A empatia fortalece os laços da equipe, facilita a colaboração e "
           "ajuda a resolver conflitos de forma construtiva."}}},
        {"Produtividade",
         Glyphs::hourglassEmpty,
         {{"1. Priorize com a Matriz de Eisenhower", Glyphs::checklist,
           "Separe as tarefas em quatro quadrantes: urgente e importante (faça agora), importante mas não "
           "urgente (agende), urgente mas não importante (delegue) e nem urgente nem importante (elimine)."},
          {"2. Use a Técnica Pomodoro", Glyphs::timer,
           "Trabalhe com foco total por 25 minutos e faça uma pausa de 5 minutos. Depois de quatro ciclos, "
           "faça uma pausa mais longa, de 15 a 30 minutos."},
          {"3. Defina Metas Claras (SMART)", Glyphs::flag,
           "Metas boas são Específicas (Specific), Mensuráveis (Measurable), Atingíveis (Achievable), "
           "Relevantes (Relevant) e Temporais (Time-bound). Assim fica fácil saber se você chegou lá."},
          {"4. Evite a Multitarefa", Glyphs::layersClear,
           "Fazer várias coisas ao mesmo tempo diminui a qualidade e faz tudo demorar mais. Concentre-se numa "
           "tarefa de cada vez e termine-a antes de começar a próxima."},
          {"5. Planeje seu Dia e Descanse", Glyphs::batteryChargingFull,
           "Ao fim de cada dia, escolha as 3 tarefas mais importantes do dia seguinte. Durma bem e faça pausas "
           "regulares: o descanso também faz parte da produtividade."}}},
        {"Bem-estar",
         Glyphs::healthAndSafety,
         {{"1. Ergonomia é Essencial", Glyphs::chair,
           "Ajuste a cadeira, a mesa e o monitor: pés apoiados no chão e o topo da tela na altura dos olhos. "
           "Uma boa postura previne dores e lesões."},
          {"2. Faça Pausas e Alongue-se", Glyphs::selfImprovement,
           "Levante-se a cada hora para uma breve caminhada ou um alongamento. Isso renova a mente, alivia os "
           "músculos e melhora a concentração."},
          {"3. Hidrate-se e Alimente-se Bem", Glyphs::waterDrop,
           "Mantenha uma garrafa de água na mesa e prefira lanches saudáveis, como frutas e castanhas, para ter "
           "energia constante ao longo do dia."},
          {"4. Cuide da Saúde dos Olhos (Regra 20-20-20)", Glyphs::visibility,
           "A cada 20 minutos, olhe para um objeto a 20 pés (cerca de 6 metros) de distância por 20 segundos. "
           "A regra simples reduz a fadiga visual causada pelas telas."},
          {"5. Equilíbrio entre Vida Pessoal e Profissional", Glyphs::balance,
           "Defina horários claros para começar e terminar o trabalho e desconecte-se ao fim do dia. O "
           "descanso é essencial para a produtividade e para a saúde mental."}}},
        {"Segurança",
         Glyphs::security,
         {{"1. Crie Senhas Fortes e Únicas", Glyphs::password,
           "Use senhas com mais de 12 caracteres, misturando letras maiúsculas, minúsculas, números e "
           "símbolos. Nunca repita nem compartilhe uma senha. Um gerenciador de senhas, como o Bitwarden ou o "
           "1Password, guarda todas por você: basta lembrar a senha de acesso a ele, e as demais são geradas e "
           "preenchidas automaticamente, com mais de 12 ou até 66 caracteres."},
          {"2. Cuidado com Phishing", Glyphs::phishing,
           "Desconfie de e-mails e mensagens inesperados que pedem dados pessoais ou senhas ou que trazem "
           "links suspeitos. Confira sempre o remetente e, na dúvida, não clique."},
          {"3. Proteja os Dados dos Pacientes (LGPD)", Glyphs::shield,
           "As informações dos pacientes são confidenciais. Acesse apenas os dados de que o seu trabalho "
           "precisa, não os compartilhe com pessoas não autorizadas e bloqueie a tela sempre que sair da mesa."},
          {"4. Uso Seguro de Redes Wi-Fi", Glyphs::wifiPassword,
           "Evite redes Wi-Fi públicas para acessar os sistemas da clínica ou dados sensíveis. Prefira sempre "
           "a rede corporativa segura da Varena."},
          {"5. Mantenha Seus Dispositivos Atualizados", Glyphs::systemUpdate,
           "As atualizações do sistema e dos aplicativos corrigem falhas de segurança. Mantenha o computador e "
           "o celular sempre em dia."}}},
        {"Carreira",
         Glyphs::trendingUp,
         {{"1. Autoconhecimento e Definição de Metas", Glyphs::personSearch,
           "Conheça os seus pontos fortes, interesses e valores. Onde você se vê daqui a 1, 3 e 5 anos? Metas "
           "claras de curto, médio e longo prazo são o mapa da sua carreira."},
          {"2. Crie um Plano de Desenvolvimento Individual (PDI)", Glyphs::ruleFolder,
           "Com as metas em mente, liste as competências técnicas e comportamentais que você precisa "
           "desenvolver e as ações para conquistá-las: cursos, leituras e projetos."},
          {"3. Networking é Fundamental", Glyphs::connectWithoutContact,
           "Construa e mantenha uma rede de contatos profissionais: participe de eventos, aproxime-se de "
           "colegas de outras áreas e procure mentores."},
          {"4. Busque Feedback e Aprenda Continuamente", Glyphs::modelTraining,
           "Peça feedback regularmente a gestores e colegas para saber o que melhorar e para celebrar as "
           "conquistas. O aprendizado contínuo mantém você relevante."},
          {"5. Cuide da sua Marca Pessoal", Glyphs::badge,
           "A forma como você é visto no trabalho importa: seja proativo, responsável, ético e comunicativo. A "
           "sua reputação é um dos seus bens mais valiosos."}}},
    };
    return all;
}

// The entries shown under the topics of guide 0, in this order. As with guides(), the list is
// built on the first call and shared afterwards.
const QList<Resource> &financeResources()
{
    static const QList<Resource> all{
        {"Como começar a investir do zero", Glyphs::playCircle,
         "Vídeo com dicas práticas para quem está começando, de um canal de finanças pessoais.",
         "https://www.youtube.com/results?search_query=como+come%C3%A7ar+a+investir+do+zero"},
        {"Como Organizar sua Vida Financeira", Glyphs::playCircle,
         "Um passo a passo prático, de outro canal de finanças pessoais, para colocar as contas em ordem.",
         "https://www.youtube.com/results?search_query=como+organizar+sua+vida+financeira"},
        {"Curso Gratuito: Organização Financeira", Glyphs::school,
         "Curso gratuito do portal de educação da B3 sobre como montar um orçamento e planejar o futuro.",
         "https://edu.b3.com.br/"},
        {"Palestra: A Psicologia do Dinheiro (Em breve)", Glyphs::mic,
         "Palestra a ser agendada no auditório da clínica. Fique de olho nos comunicados!", nullptr},
    };
    return all;
}

QLabel *bodyLabel(const QString &text, qreal lineHeight)
{
    // The line height as the guides want it, through the rich text's own rule.
    QLabel *label = Theme::plainLabel();
    label->setObjectName(QStringLiteral("guideBody"));
    label->setTextFormat(Qt::RichText);
    // A factor of 1.5 becomes "line-height:150%". The text goes in with the last arg(), so a
    // percent sign followed by a digit inside it is not taken for a placeholder, and it is escaped
    // first so that "<" or "&" shows as written.
    label->setText(QStringLiteral("<div style=\"line-height:%1%;\">%2</div>")
                       .arg(int(lineHeight * 100))
                       .arg(text.toHtmlEscaped()));
    label->setWordWrap(true);
    Theme::setTextStyle(label, 14);
    Theme::setTextColor(label, kBodyGrey);
    // The label's own text is markup, so the plain text is given separately for screen readers.
    label->setAccessibleName(text);
    return label;
}

// Draws a glyph into a square label of `size` logical pixels. The pixmap is asked for at a fixed
// ratio of 2.0, and the scaled contents fit it to the square whatever the screen's ratio.
QLabel *iconLabel(const IconFont::Glyph &glyph, int size, const QColor &color)
{
    auto *icon = new QLabel;
    icon->setPixmap(IconFont::pixmap(glyph, color, size, 2.0));
    icon->setFixedSize(size, size);
    icon->setScaledContents(true);
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

// Builds one topic as an icon with title and text to its right. The row has no parent yet; the
// caller must put it in a layout, which then owns it.
QWidget *topicRow(const Topic &topic)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("guideTopic"));
    // The bottom margin of 24 is what separates one topic from the next, since the page's column
    // has a spacing of 0.
    auto *layout = Layouts::row(row, {0, 0, 0, 24}, 16);
    layout->addWidget(iconLabel(topic.icon, 28, Theme::brandRed), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = Theme::label(QString::fromUtf8(topic.title), 16, QFont::Bold, Theme::textPrimary);
    title->setObjectName(QStringLiteral("guideTopicTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(bodyLabel(QString::fromUtf8(topic.body), 1.5));
    // The stretch of 1 gives the texts the width left by the icon, which is the width their lines
    // wrap at.
    layout->addLayout(texts, 1);
    return row;
}

// A recommended course or video: a pale box; with an address, an
// open-in-new icon closes the row and a press on the box (or Enter or space
// while it has the focus) opens it.
class ResourceItem : public QWidget {
public:
    // Lays out the box and, only when there is an address, makes it react to pointer and keys. The
    // address is set in the initialiser list because hasAction() is asked further down in this
    // body.
    explicit ResourceItem(const Resource &resource)
        : m_address(resource.address ? QString::fromUtf8(resource.address) : QString())
    {
        setObjectName(QStringLiteral("guideResource"));
        setAccessibleName(QString::fromUtf8(resource.title));
        auto *layout = Layouts::row(this, {16, 16, 16, 16}, 16);
        layout->addWidget(iconLabel(resource.icon, 32, Theme::brandRed), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *title = Theme::label(QString::fromUtf8(resource.title), 16, QFont::Bold, Theme::textPrimary);
        title->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(bodyLabel(QString::fromUtf8(resource.description), 1.4));
        layout->addLayout(texts, 1);
        // The mouse handlers ask hasAction() again for themselves; this block only adds the
        // visible hints and the keyboard route, which ends in the same openAddress().
        if (hasAction()) {
            auto *open = iconLabel(Glyphs::openInNew, 20, Theme::grey);
            open->setObjectName(QStringLiteral("openResource"));
            layout->addWidget(open, 0, Qt::AlignVCenter);
            setCursor(Qt::PointingHandCursor);
            TapTarget::attachKeys(this, [this] { openAddress(); });
        }
        // The labels let the mouse through, so the box itself gets the press and release wherever
        // they land on it. This has to come last: the texts become children of the box only once
        // their layout is added, and findChildren would miss them earlier.
        for (QLabel *label : findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // True when the box can be opened. It is the one test behind the icon, the cursor, the keys
    // and the press.
    bool hasAction() const { return !m_address.isEmpty(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::grey200, 1));
        p.setBrush(m_pressed ? QColor(0xF0, 0xF0, 0xF0) : QColor(0xFA, 0xFA, 0xFA));
        // Moving each edge in by half a pixel puts the 1 pixel pen on whole pixels; on the bare
        // rectangle, half of the line would fall outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons, and boxes with no address, go to the base class, which ignores the event
        // so that it can reach the parent. A press taken here stays accepted, which brings the
        // matching release to this box.
        if (!hasAction() || event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Without a press taken by this box there is nothing to finish.
        if (!m_pressed)
            return QWidget::mouseReleaseEvent(event);
        m_pressed = false;
        update();
        // The box opens on release, and only if the pointer is still over it; sliding off before
        // letting go cancels the press.
        if (rect().contains(event->position().toPoint()))
            openAddress();
    }

private:
    // Handed to the system's browser; the outcome is neither awaited nor
    // shown.
    void openAddress() const { (void)Platform::urlOpener().open(QUrl(m_address)); }

    // Empty when the resource has nothing to open.
    QString m_address;
    // True from an accepted press until its release; it also selects the darker fill in
    // paintEvent().
    bool m_pressed = false;
};

// The recommended courses under a guide's topics.
void addResources(QVBoxLayout *column)
{
    // The column may not belong to a widget yet, as when the constructor's queued step calls this.
    // The widgets added here then get their parent when that column is inserted into the page.
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::grey300.name()));
    column->addWidget(divider);
    column->addSpacing(24);
    column->addWidget(
        Theme::label(QStringLiteral("Cursos e Conteúdos Recomendados"), 20, QFont::DemiBold, Theme::darkGrey));
    column->addSpacing(16);
    for (const Resource &resource : financeResources()) {
        column->addWidget(new ResourceItem(resource));
        column->addSpacing(12);
    }
}

// A guide's page without its rows; `column` is where they go.
QScrollArea *guideFrame(QVBoxLayout **column)
{
    auto *content = new QWidget;
    *column = new QVBoxLayout(content);
    (*column)->setContentsMargins(24, 24, 24, 24);
    (*column)->setSpacing(0);
    // The page scrolls inside its box, not with the dashboard.
    auto *scroll = new QScrollArea;
    // The name is more than a label for lookups: showGuide() reads it to tell a built page from an
    // empty placeholder. If it changes here but not there, a page is rebuilt each time its tab is
    // chosen.
    scroll->setObjectName(QStringLiteral("guidePage"));
    // The content follows the width of the viewport, so long texts wrap and the page scrolls only
    // downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea needs the content to have its layout before this call; rows can still be added
    // to that layout later. The scroll area owns the content from here on.
    scroll->setWidget(content);
    Theme::makeTransparent(scroll);
    return scroll;
}

// Builds a whole page in one go, for a guide chosen after the section was made. The constructor
// uses guideFrame() directly instead, so that it can spread the rows over several turns.
QWidget *guidePage(const Guide &guide, bool withResources)
{
    QVBoxLayout *column = nullptr;
    QScrollArea *page = guideFrame(&column);
    for (const Topic &topic : guide.topics)
        column->addWidget(topicRow(topic));
    if (withResources)
        addResources(column);
    // Takes up the height left over on a short page; otherwise the rows would be spread apart to
    // fill it.
    column->addStretch(1);
    return page;
}

// The guides' tabs, each an icon above its label; the chosen one in the
// brand red with a line of 3 under it, the others grey.
class GuideTabBar : public QTabBar {
public:
    // Sets up a bar whose tabs keep their own width and scroll when they do not fit. Painting is
    // done wholly in paintEvent(), so style settings for the look of a tab have no effect.
    GuideTabBar()
    {
        setObjectName(QStringLiteral("guideTabs"));
        setExpanding(false);
        setUsesScrollButtons(true);
        setDrawBase(false);
        setDocumentMode(true);
        setCursor(Qt::PointingHandCursor);
        // Repaints the whole bar, as both the tab left and the tab chosen change colour and
        // underline.
        connect(this, &QTabBar::currentChanged, this, [this] { update(); });
    }

protected:
    // Sizes a tab from its label alone. addTab() may ask for this before the tab's icon has been
    // appended, so the icon must not be needed here.
    QSize tabSizeHint(int index) const override
    {
        const QFontMetrics metrics(labelFont());
        // A label 40 wide gives 72 and is raised to 96; one 90 wide gives 122. The height is the
        // icon's 24 and the text's height plus 28: paintEvent() spends 10 above the icon and 4
        // below it, which leaves 14 under the text, where the underline goes.
        return {std::max(96, metrics.horizontalAdvance(tabText(index)) + 32), 24 + 8 + metrics.height() + 20};
    }
    // With the minimum equal to the wanted size, tabs are not squeezed until their labels are cut;
    // the bar scrolls instead.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i) {
            const QRect tab = tabRect(i);
            const bool chosen = i == currentIndex();
            const QColor color = chosen ? Theme::brandRed : Theme::greyDark;
            // value() yields a default glyph when the list is shorter than the tab count, so a
            // repaint between adding a tab and its icon does not read past the end.
            const QPixmap icon = IconFont::pixmap(m_icons.value(i), color, 24, devicePixelRatioF());
            p.drawPixmap(tab.center().x() - 12, tab.top() + 10, icon);
            p.setFont(labelFont());
            p.setPen(color);
            p.drawText(QRect(tab.left(), tab.top() + 10 + 24 + 4, tab.width(), QFontMetrics(labelFont()).height()),
                       Qt::AlignCenter, tabText(i));
            // QRect::bottom() is the last row inside the tab. For a tab of height 72 starting at 0
            // it is 71, so the line covers rows 69 to 71.
            if (chosen)
                p.fillRect(QRect(tab.left(), tab.bottom() - 2, tab.width(), 3), Theme::brandRed);
        }
    }

public:
    // One glyph per tab, in tab order. Whoever adds a tab appends its icon too, or the later icons
    // sit over the wrong labels.
    QList<IconFont::Glyph> m_icons;

private:
    // Shared by tabSizeHint() and paintEvent(), so that the width measured is the width drawn.
    QFont labelFont() const
    {
        QFont f(Theme::fontFamily());
        f.setPixelSize(Theme::scaled(14));
        f.setWeight(QFont::Medium);
        return f;
    }
};

} // namespace

// The tab bar and the stack start without a parent and are adopted when the column takes them
// below.
EducacionalSection::EducacionalSection(QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_tabs(new GuideTabBar), m_pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("educacionalSection"));
    QVBoxLayout *column = centredColumn(this, kMaxWidth);
    addSectionHead(column, QStringLiteral("Seção Educacional"),
                   QStringLiteral("Guias e materiais para o seu desenvolvimento pessoal e profissional."),
                   Theme::darkGrey, Theme::grey);

    // The header knows only a QTabBar, since GuideTabBar is local to these sources. The cast holds
    // because the initialiser list above creates exactly that type.
    auto *bar = static_cast<GuideTabBar *>(m_tabs);
    for (int i = 0; i < guides().size(); ++i) {
        const Guide &guide = guides().at(i);
        bar->addTab(QString::fromUtf8(guide.tab));
        bar->m_icons.append(guide.icon);
        // The first guide now, its rows one per turn of the event loop;
        // each other one when first chosen.
        if (i > 0) {
            m_pages->addWidget(new QWidget);
            continue;
        }
        QVBoxLayout *rows = nullptr;
        m_pages->addWidget(guideFrame(&rows));
        // The stretch goes in first, and each later piece is inserted at count() - 1, just above
        // it. The first row goes to 0, the second to 1, and so on, so the rows keep their order
        // and the stretch stays last.
        rows->addStretch(1);
        // Each row above the stretch.
        for (const Topic &topic : guide.topics) {
            // The closure runs after this loop has ended. Its reference stays good because the
            // topic lives in the static list, and `rows` stays good because showGuide() never
            // replaces a page that is already built.
            BuildTurns::queue(this, "education: a topic of the first guide",
                              [rows, &topic] { rows->insertWidget(rows->count() - 1, topicRow(topic)); });
        }
        // Queued after the topics, and it has to run after them: it too inserts just above the
        // stretch, so its place below the topics comes only from its turn.
        BuildTurns::queue(this, "education: the first guide's courses", [rows] {
            // A layout of its own gathers the courses, so that they enter the page with a single
            // insert. That insert also gives the widgets in it their parent.
            auto *resources = Layouts::column(nullptr, {0, 0, 0, 0}, 0);
            addResources(resources);
            rows->insertLayout(rows->count() - 1, resources);
        });
    }
    column->addWidget(m_tabs);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::grey300.name()));
    column->addWidget(line);
    // The fixed height keeps the section from changing size when an empty placeholder gives way to
    // a full page.
    m_pages->setFixedHeight(pageHeight);
    column->addWidget(m_pages);
    column->addStretch(1);
    m_tabs->setCurrentIndex(0);
    // Connected only now, because QTabBar already emits currentChanged when its first tab is
    // added. Page 0 needs no call, being current in the stack as the first widget put there.
    connect(m_tabs, &QTabBar::currentChanged, this, &EducacionalSection::showGuide);
}

// Runs on each change of tab. A page built once stays in the stack, so coming back to a guide
// finds it as it was left, scroll position included.
void EducacionalSection::showGuide(int index)
{
    // QTabBar reports -1 when it has no current tab.
    if (index < 0 || index >= m_pages->count() || index >= guides().size())
        return;
    QWidget *page = m_pages->widget(index);
    if (page->objectName() != QLatin1String("guidePage")) {
        // For index 2, the new page takes place 2 and pushes the placeholder to 3; removing the
        // placeholder brings the later pages back to their old indices.
        m_pages->insertWidget(index, guidePage(guides().at(index), index == 0));
        m_pages->removeWidget(page);
        // removeWidget() only takes the widget out of the stack and leaves it alive, so it is
        // deleted here.
        delete page;
    }
    // Set last, since the insertion and removal above can shift the stack's current index.
    m_pages->setCurrentIndex(index);
}
