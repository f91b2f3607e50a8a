<?xml version="1.0" encoding="UTF-8"?>
<texts>
	<resource name="menu_texts" type="texts">
		<chapter name="menu">
			<section name="main">
				<phrase name="start" text="New game"/>
				<phrase name="continue" text="Continue"/>
				<phrase name="options" text="Options"/>
				<phrase name="quit" text="Quit"/>
			</section>
			<section name="options">
				<phrase name="music" text="Music volume"/>
				<phrase name="sound" text="Sound volume"/>
				<phrase name="window" text="Play in a window"/>
			</section>
		</chapter>
		<chapter name="dialog">
			<section name="quit">
				<phrase name="question" text="Do you really want to quit?"/>
				<phrase name="yes" text="Yes"/>
				<phrase name="no" text="No"/>
			</section>
		</chapter>
	</resource>
</texts>
